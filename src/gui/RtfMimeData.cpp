#include "gui/RtfMimeData.h"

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
    if (RtfMimeTypes().contains(mimeType))
        return QByteArray(Rtf().data(), static_cast<qsizetype>(Rtf().size()));
    return QMimeData::retrieveData(mimeType, type);
}

} // namespace tellurim
