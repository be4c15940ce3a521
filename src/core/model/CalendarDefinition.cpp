/*
 * Fills the default name lists through ApplySetupDefaults, dropping the scratch state.
 */
#include "core/model/CalendarDefinition.h"

namespace tellurim {

NameLists CalendarDefinition::DefaultNameLists()
{
    Module1 scratch;
    NameLists lists;
    ApplySetupDefaults(scratch, lists);
    return lists;
}

} // namespace tellurim
