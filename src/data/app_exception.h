#pragma once

#include <QString>

#include <stdexcept>
#include <string>

// Base of the backend client's own exceptions: a message with a prefix.
class AppException : public std::exception
{
public:
    AppException(QString message, QString prefix);

    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] QString prefix() const { return m_prefix; }
    // The prefix directly followed by the message.
    [[nodiscard]] QString toString() const { return m_prefix + m_message; }
    [[nodiscard]] const char *what() const noexcept override { return m_text.c_str(); }

private:
    QString m_message;
    QString m_prefix;
    std::string m_text;
};

// The network could not be reached at all (refused, reset, no route, name lookup failed).
class FetchDataException : public AppException
{
public:
    explicit FetchDataException(const QString &message)
        : AppException(message, QString())
    {
    }
};

// Errors of other kinds that reach the callers of the backend clients unchanged.
// Their text is what a view model puts after its own prefix in an error banner.
class RequestError : public std::runtime_error
{
public:
    explicit RequestError(const QString &text)
        : std::runtime_error(text.toStdString())
    {
    }
    [[nodiscard]] QString text() const { return QString::fromUtf8(what()); }
};

// No answer within the request's time limit.
class TimeoutError : public RequestError
{
public:
    using RequestError::RequestError;
};

// Malformed input: a URL that does not parse, body bytes invalid in their charset,
// text that is not JSON, or a JSON value of the wrong type for a record.
class FormatError : public RequestError
{
public:
    using RequestError::RequestError;
};

// Any other failure of the HTTP layer (TLS, cancelled, unreadable upload file, ...).
class HttpClientError : public RequestError
{
public:
    using RequestError::RequestError;
};

// The text of any caught exception, as shown after a view model's own prefix.
[[nodiscard]] QString errorText(const std::exception &error);
