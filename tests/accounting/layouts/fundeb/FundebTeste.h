#pragma once
// The 2021 year fixture of the FUNDEB, health and education statements: the
// report fixture plus FUNDEB bank accounts 60 and 61 (TPESPECIAL 1), health
// accounts 70 and 71 (TPESPECIAL 2), an ordinary bank account 72, an
// extra-budget account 51, the resources the statements name and helpers
// for commitments, payments and restos a pagar of any resource.
#include "BancoTeste.h"
#include "core/Currency.h"

#include "accounting/layouts/fundeb/PedidoDemonstrativo.h"

#include <map>

namespace tavrin::test {

inline const QString kOperador = QStringLiteral("52998224725");
inline const QString kOutroOperador = QStringLiteral("11144477735");

class FundebTeste : public BancoAnoTeste {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    static PedidoDemonstrativo pedido(const QString& mmaaaa, const QString& operador = kOperador,
                                      const QString& tabela = QStringLiteral("Contabil"));

    // A commitment of the resource on 02001.04.122.0002.2001.3390300000 with its appropriation.
    static void empenhoFonte(int nemp, const QString& valor, const QDate& data, const QString& fonte);
    // A budget payment (RD 2, OE 1) of the commitment from bank 60; tpl 2 reverses.
    static void pagamento(int codigo, int nemp, const QString& vlEmp, const QDate& data, int tpl = 1,
                          const QString& fonte = QStringLiteral("112"));
    // A restos-a-pagar row of the resource and its payment (RD 2, OE 2) in the date's month.
    static void restoPago(int nemp, const QString& ano, const QString& fonte, const QString& vlEmp, const QDate& data);

    // The operator's TBREL01 rows of a code: "SIT|REFERENCIA2" -> {VALOR01, VALOR02, DESC0}.
    struct Linha {
        Currency v1, v2;
        QString desc0, tipo;
    };
    static std::map<QString, Linha> rel01(const QString& rel, const QString& operador = kOperador);
};

// Competência text and a date in its month (day 10).
QDate dia(int mes, int d = 10);

} // namespace tavrin::test
