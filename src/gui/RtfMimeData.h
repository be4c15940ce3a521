#pragma once

#include <QMimeData>
#include <QStringList>

#include <string>

namespace tellurim {

// Clipboard data that offers one RTF text under the names other programs read it from (and, where given,
// a plain-text form). The RTF stays in the string it was written into: the bytes are copied only when a
// program asks for them, not when the data goes on the clipboard.
class RtfMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit RtfMimeData(std::string rtf);

    // The clipboard names the RTF is offered under.
    static const QStringList& RtfMimeTypes();

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::string rtf_;
};

} // namespace tellurim
