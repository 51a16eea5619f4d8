#include "data/network/multipart_form.h"

#include "data/app_exception.h"

#include <QFile>
#include <QHttpMultiPart>

MultipartForm::MultipartForm()
    : m_form(std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType))
{
}

MultipartForm::~MultipartForm() = default;

QByteArray MultipartForm::headerParameter(const QString &value)
{
    QByteArray out;
    for (const char byte : value.toUtf8()) {
        switch (byte) {
        case '"': out += "%22"; break;
        case '\\': out += "%5C"; break;
        case '\r': out += "%0D"; break;
        case '\n': out += "%0A"; break;
        default: out += byte;
        }
    }
    return out;
}

void MultipartForm::addText(const QString &name, const QString &value)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=\"" + headerParameter(name) + '"');
    part.setBody(value.toUtf8());
    m_form->append(part);
}

void MultipartForm::addFile(const QString &name, const QString &fileName, const QByteArray &contentType,
                            const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        throw HttpClientError(QStringLiteral("Cannot read the file %1: %2").arg(path, file->errorString()));
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=\"" + headerParameter(name) + "\"; filename=\""
                                                 + headerParameter(fileName) + '"');
    part.setRawHeader("Content-Type", contentType);
    part.setBodyDevice(file.get());
    file.release()->setParent(m_form.get());
    m_form->append(part);
}

void MultipartForm::addBytes(const QString &name, const QString &fileName, const QByteArray &contentType,
                             const QByteArray &content)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=\"" + headerParameter(name) + "\"; filename=\""
                                                 + headerParameter(fileName) + '"');
    part.setRawHeader("Content-Type", contentType);
    part.setBody(content);
    m_form->append(part);
}

std::unique_ptr<QHttpMultiPart> MultipartForm::take()
{
    return std::move(m_form);
}
