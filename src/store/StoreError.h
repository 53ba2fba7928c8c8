#pragma once

#include <QString>
#include <stdexcept>

namespace store {

// A failure of the database layer, carrying a Chinese message that can be shown to the user
// as it stands (it names the file and the problem).
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace store
