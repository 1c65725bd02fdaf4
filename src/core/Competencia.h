#pragma once
// A competência: the month of an exercise year that the accounting works in.
// Inside the program it travels as this value; the texts "MMAAAA" (control
// row, working context, report captions) and "MMAA" (file layouts) are read
// and written only at the edges.
//
//     const auto c = Competencia::deMMAAAA(ctx().CompetenciaAtual);   // nullopt when malformed
//     c->anterior().mmaaaa();                                          // "122020" for "012021"
#include <QDate>
#include <QString>
#include <compare>
#include <optional>

namespace tavrin {

// Periods of the fiscal reports, each "MM" + "AAAA" as the columns of
// TBINFOR_REORGF keep them (struct fields spelt as those columns).
struct PeriodosFiscais {
    QString ANO_ATUA, ANO_ANTERIOR, MES_INICIO;
    QString BM_INICIO, BM_FIM, SM_INICIO, SM_FIM, AN_INICIO, AN_FIM;
};

class Competencia {
public:
    // Month 1 to 12 of a year 1 to 9999; anything else throws.
    Competencia(int mes, int ano);

    // Six digits, month 01 to 12; nullopt otherwise.
    static std::optional<Competencia> deMMAAAA(const QString& texto);
    // Four digits, month 01 to 12, the year of this century ("0521": 05/2021).
    static std::optional<Competencia> deMMAA(const QString& texto);
    // The competência that holds a date.
    static Competencia doDia(const QDate& dia);

    int mes() const { return mes_; }
    int ano() const { return ano_; }

    QString mmaaaa() const;      // "052021"
    QString mmaa() const;        // "0521"
    QString mmBarraAaaa() const; // "05/2021"

    QDate primeiroDia() const;
    QDate ultimoDia() const;
    Competencia anterior() const;
    Competencia seguinte() const;

    // The periods the fiscal reports take from this month.
    PeriodosFiscais periodosFiscais() const;

    friend bool operator==(const Competencia&, const Competencia&) = default;
    friend auto operator<=>(const Competencia& a, const Competencia& b)
    {
        return a.ano_ != b.ano_ ? a.ano_ <=> b.ano_ : a.mes_ <=> b.mes_;
    }

private:
    int mes_;
    int ano_;
};

// The registration date (DATACAD, and the MMAA read from it) of a record
// keyed on the day `sessao` while the accounting works in `competencia`:
// `sessao` itself when it lies in the competência's year; otherwise a day of
// the competência's month (its last day when `sessao` is past the year, its
// first when before), so that a past exercise keyed later, or the next one
// prepared before it begins, counts its records as registered in it.
QDate diaCadastroNoExercicio(const QDate& sessao, const Competencia& competencia);

} // namespace tavrin
