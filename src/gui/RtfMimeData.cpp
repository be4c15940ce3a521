/*
 * Offers one RTF text on the clipboard under several MIME names. The bytes are either given ready
 * or made by a callback. Both format queries add the RTF names to what the base class reports, and
 * a request for one of them goes through Rtf(), which runs the callback at most once successfully.
 */
#include "gui/RtfMimeData.h"

#include "core/generator/RtfWriter.h"

#include <new>

namespace tellurim {

RtfMimeData::RtfMimeData(QByteArray rtf)
    : rtf_(std::move(rtf))
{ }

RtfMimeData::RtfMimeData(std::function<QByteArray()> render)
    : render_(std::move(render))
{ }

QByteArray RtfMimeData::RtfOf(const CalendarDocument& document, const PageSetup* page)
{
    QByteArray rtf;
    rtf.reserve(static_cast<qsizetype>(RtfRoom(document)));
    WriteRtf(document, page, [&rtf](std::size_t size) {
        rtf.resize(static_cast<qsizetype>(size));
        return rtf.data();
    });
    return rtf;
}

const QByteArray& RtfMimeData::Rtf() const
{
    // When render_ throws, it stays set and the next request tries again; clearing it after
    // success also releases what it captured.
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
    // Must agree with formats(), or a program could be refused a format it was offered.
    return RtfMimeTypes().contains(mimeType) || QMimeData::hasFormat(mimeType);
}

QVariant RtfMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (RtfMimeTypes().contains(mimeType)) {
        // The program that pastes waits for an answer: without the memory for the RTF, it gets nothing at once.
        try {
            return Rtf();
        } catch (const std::bad_alloc&) {
            emit rtfNotWritten();
            return QByteArray();
        }
    }
    return QMimeData::retrieveData(mimeType, type);
}

} // namespace tellurim
