#pragma once
// One debit/credit pair of journal lines (tbLanContabil) as a generator
// hands it to the pair writer: both lines share the amount, date, kinds,
// PAR, DIARIO_FIN, MMAA and managing unit; each side has its account and
// may have its own history, reference and MSC FP and DC.
#include "accounting/lancamentos/InformacoesMSC.h"
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>

namespace tavrin {

struct LadoPar {
    QString conta;
    QString historico;
    QString referencia;
    QString fp;                       // MSC FP passed for this line
    QString dc = QStringLiteral("1"); // MSC DC passed for this line
    // The line moves the budget's available credit, which the budget opened
    // on the source alone and the expense nature's element: it takes that key
    // (the source without its detail, no complement, the element with "00"),
    // so a commitment draws on the key the budget credited and no key of the
    // credit ends against its nature.
    bool chaveDaDotacao = false;

    static LadoPar de(QString conta, QString historico, QString referencia = {})
    {
        LadoPar l;
        l.conta = std::move(conta);
        l.historico = std::move(historico);
        l.referencia = std::move(referencia);
        return l;
    }
};

struct ParLancamento {
    LadoPar debito, credito;
    QDate data;
    int tipo = 1;        // 1 ordinary, 2 annulment or reversal
    int tpMovimento = 2; // 1 opening, 2 movement, 3 closing
    Currency valor;
    QString extra = QStringLiteral("2");
    std::optional<int> pcontas, pcontasExtra;
    // The debit's or the credit's own PCONTAS and PCONTAS_EXTRA, when set,
    // instead of the pair's: a payment's bank line, a transfer's two accounts.
    struct PContasLinha {
        std::optional<int> pcontas, pcontasExtra;
    };
    std::optional<PContasLinha> pcontasDebito, pcontasCredito;
    QString mmaa; // empty: the month being rebuilt
    QString undGestora;
    QString classificDo;
    InformacoesMSC msc; // FP and DC come from each side
};

} // namespace tavrin
