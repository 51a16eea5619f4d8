#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QHttpMultiPart;

// Builds a multipart/form-data body: text parts and file parts in the order added.
class MultipartForm
{
public:
    MultipartForm();
    ~MultipartForm();

    void addText(const QString &name, const QString &value);
    // Streams the file at path. Throws HttpClientError when it cannot be opened.
    void addFile(const QString &name, const QString &fileName, const QByteArray &contentType, const QString &path);
    // A file part whose content is already in memory.
    void addBytes(const QString &name, const QString &fileName, const QByteArray &contentType,
                  const QByteArray &content);

    [[nodiscard]] std::unique_ptr<QHttpMultiPart> take();

    // A name or file name as it goes inside the quotes of a part header: a quote or a
    // line break would end the header early, and a backslash would escape the closing
    // quote, so they are percent-encoded.
    [[nodiscard]] static QByteArray headerParameter(const QString &value);

private:
    std::unique_ptr<QHttpMultiPart> m_form;
};
