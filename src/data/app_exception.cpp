/*
 * Joins an exception's text once, in advance, and reads any exception's text back as UTF-8.
 */
#include "data/app_exception.h"

// The text is joined from the members because the parameters have been moved from; this relies on
// m_text being declared last.
AppException::AppException(QString message, QString prefix)
    : m_message(std::move(message))
    , m_prefix(std::move(prefix))
    , m_text((m_prefix + m_message).toStdString())
{
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}
