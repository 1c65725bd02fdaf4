#pragma once
// The Lei 4.320 balance annexes as steps of the annual balance: the step
// number, its builder over the step's report code and its print.
#include "report/PageFrame.h"

#include <QString>
#include <memory>
#include <span>

namespace tavrin {

namespace db {
class Database;
}

struct PassoLei4320 {
    int numero; // step of the annual run
    void (*gerar)(db::Database& banco, const QString& rel, const QString& ano, const QString& operador);
    std::unique_ptr<report::FramedReport> (*layout)();
};

// Steps 11 and 13 (general balance, boxes kept disabled) and 25 to 28 (pension fund).
std::span<const PassoLei4320> passosLei4320();

} // namespace tavrin
