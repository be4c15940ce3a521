#include <cstdio>

int main()
{
    std::puts("Tellurim Calculator has no window yet.");
    return 0;
}
