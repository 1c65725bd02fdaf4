#include "db/OdbcError.h"

namespace tavrin::db {

OdbcError::OdbcError(const QString& sqlState, int nativeError, const QString& message)
    : std::runtime_error(QStringLiteral("[%1] %2").arg(sqlState, message).toStdString()),
      sqlState_(sqlState),
      nativeError_(nativeError),
      message_(message)
{}

QString OdbcError::text() const
{
    return QStringLiteral("[%1] %2").arg(sqlState_, message_);
}

} // namespace tavrin::db
