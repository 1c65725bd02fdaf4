#pragma once
// Today's date as the reports that count days read it. Tests set the clock
// to a fixed day and put the real one back afterwards:
//
//   relogioHoje() = [] { return QDate(2021, 5, 10); };
//   ...
//   relogioHoje() = nullptr;   // back to the system's date
#include <QDate>
#include <functional>

namespace tavrin {

inline std::function<QDate()>& relogioHoje()
{
    static std::function<QDate()> relogio;
    return relogio;
}

inline QDate hoje()
{
    const auto& r = relogioHoje();
    return r ? r() : QDate::currentDate();
}

} // namespace tavrin
