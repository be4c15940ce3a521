#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QStringList>

#include <functional>

namespace tellurim {

class CalendarDocument;
struct PageSetup;

// Clipboard data that offers one RTF text under the names other programs read it from (and, where given,
// a plain-text form). The RTF stays in the byte array it was written into, or is written only when first asked
// for; each program that asks shares those bytes.
class RtfMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit RtfMimeData(QByteArray rtf);
    // The RTF is written by `render` the first time a program asks for it, so that putting a large document on
    // the clipboard costs next to nothing. `render` must keep what it writes from alive by itself.
    explicit RtfMimeData(std::function<QByteArray()> render);

    // The RTF of a document (ToRtf) written straight into a byte array: a large calendar's bytes are not copied
    // again for the clipboard.
    static QByteArray RtfOf(const CalendarDocument& document, const PageSetup* page = nullptr);

    // The clipboard names the RTF is offered under.
    static const QStringList& RtfMimeTypes();

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

signals:
    // A program asked for the RTF, but there was not enough memory to write it: it was answered with nothing.
    void rtfNotWritten() const;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    const QByteArray& Rtf() const;

    mutable std::function<QByteArray()> render_;
    mutable QByteArray rtf_;
};

} // namespace tellurim
