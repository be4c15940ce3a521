#pragma once

#include <QMimeData>
#include <QStringList>

#include <functional>
#include <string>

namespace tellurim {

// Clipboard data that offers one RTF text under the names other programs read it from (and, where given,
// a plain-text form). The RTF stays in the string it was written into, or is written only when first asked
// for: the bytes are copied only when a program asks for them, not when the data goes on the clipboard.
class RtfMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit RtfMimeData(std::string rtf);
    // The RTF is written by `render` the first time a program asks for it, so that putting a large document on
    // the clipboard costs next to nothing. `render` must keep what it writes from alive by itself.
    explicit RtfMimeData(std::function<std::string()> render);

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
    const std::string& Rtf() const;

    mutable std::function<std::string()> render_;
    mutable std::string rtf_;
};

} // namespace tellurim
