#include "gui/RtfMimeData.h"

#include <new>

namespace tellurim {

RtfMimeData::RtfMimeData(std::string rtf)
    : rtf_(std::move(rtf))
{ }

RtfMimeData::RtfMimeData(std::function<std::string()> render)
    : render_(std::move(render))
{ }

const std::string& RtfMimeData::Rtf() const
{
    if (render_) {
        rtf_ = render_();
        render_ = nullptr;
    }
    return rtf_;
}

const QStringList& RtfMimeData::RtfMimeTypes()
{
    static const QStringList types{QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                   QStringLiteral("text/richtext")};
    return types;
}

QStringList RtfMimeData::formats() const
{
    return RtfMimeTypes() + QMimeData::formats();
}

bool RtfMimeData::hasFormat(const QString& mimeType) const
{
    return RtfMimeTypes().contains(mimeType) || QMimeData::hasFormat(mimeType);
}

QVariant RtfMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (RtfMimeTypes().contains(mimeType)) {
        // The program that pastes waits for an answer: without the memory for the RTF, it gets nothing at once.
        try {
            const std::string& rtf = Rtf();
            return QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size()));
        } catch (const std::bad_alloc&) {
            emit rtfNotWritten();
            return QByteArray();
        }
    }
    return QMimeData::retrieveData(mimeType, type);
}

} // namespace tellurim
