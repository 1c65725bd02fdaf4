#pragma once
// The year-2021 fixture of the data-module tests, with the execution rows
// the balance and the reservations need: appropriations with a reduced
// code, decrees, reallocations and reservations on the key
// 02001.04.122.0002.2001.3390300000.001 unless told otherwise.
#include "BancoTeste.h"
#include "core/Currency.h"

namespace tavrin::test {

class ExecucaoTeste : public BancoAnoTeste {
protected:
    void SetUp() override;

    // An appropriation of the year with its reduced code.
    // The codes the restos a pagar rows of the tests use, registered as a
    // user registers them (the register's save checks each as its field
    // does): natures 3390390000 and 3391910000, source 001 of version 1,
    // sub-element 001 of elements 30, 39 and 91 and their STN pairs.
    static void codigosDosRestos();
    static void dotacaoComCodigo(int sequencia, const QString& orgao, const QString& acao, const QString& lei,
                                 const QString& fonte = QStringLiteral("001"),
                                 const QString& ano = QStringLiteral("2021"));
    static void decreto(const QString& numero, const QString& tipo, const QString& valor, const QDate& data,
                        const QString& mmaa);
    static void remanejamento(int codigo, const QString& tipo, const QString& valor, const QDate& data,
                              const QString& mmaa);
    static void reserva(int codigo, const QString& reservado, const QString& liberado,
                        const QString& orgao = QStringLiteral("02001"), const QDate& data = QDate(2021, 2, 1));
    static Currency saldo(const QString& competencia, const QString& data = {},
                          const QString& orgao = QStringLiteral("02001"));
    // Another workstation, in a transaction on the base's connection left
    // open: it holds commitment 1000001's lock and has reversed `valor` of
    // its parcel 1 (reversal 1, 11/02/2021), not yet committed.
    static std::unique_ptr<db::Transaction> estornoPendenteNaOutraEstacao(int valor);
};

// What a save runs while it waits on a commitment another workstation holds.
inline const QString kTravaEmpenho = QStringLiteral("select NEMP from TBEMPENHO where NEMP");

} // namespace tavrin::test
