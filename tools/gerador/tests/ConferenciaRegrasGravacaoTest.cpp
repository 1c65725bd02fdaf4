// The generated year's check runs the save rules' table: one row breaking
// each save rule of the expense's documents, planted into the year.
#include "GeradorAnoTeste.h"

#include "ConferenciaAno.h"

#include "core/Currency.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>

namespace tavrin::gerador {
namespace {

// One row breaking each save rule of the expense's documents, planted into
// the generated year: the check refuses it naming the rule and the row. A
// value at the bound (a balance equal to the commitment) passes.
TEST_F(GeradorAnoTest, ConferenciaRodaAsRegrasDeGravacao)
{
    db::Database& b = BancoAno();
    const int folha = int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where NDESP starting with '319011'")));
    const int empenho = int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where NEMP > 2000000")));
    const int resto = int(contar(QStringLiteral("select min(NEMP) from TBRESTOSAPG")));
    const int liquidacaoFolha = int(contar(QStringLiteral(
        "select min(l.CODIGO) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO where e.NDESP starting with "
        "'319011'")));
    // Consumables under a sub-element that asks for an invoice.
    const int liquidacaoNota = int(contar(QStringLiteral(
        "select min(l.CODIGO) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO where e.NDESP starting with "
        "'339030' and e.TPMETA <> '8' and e.SUBELEMENTO in ('001', '007', '009', '016')")));
    const int liquidacaoResto = int(contar(QStringLiteral("select min(CODIGO) from TBLIQUIDACAO_RP")));
    const int pagamentoResto = int(contar(
        QStringLiteral("select min(ID) from TBCAIXA where RD = 2 and OE = 2 and TPLANCAMENTO = 1 and NEMP_RP is not "
                       "null")));
    const QString outroCnpj = b.value(QStringLiteral("select first 1 CPFCNPJ from TBFORNEC where TIPOCREDOR = '2' "
                                                     "and CPFCNPJ not in (select CNPJ from TBEMPRESA) order by CODIGO"))
                                  .asString();
    for (const int n : {folha, empenho, resto, liquidacaoFolha, liquidacaoNota, liquidacaoResto, pagamentoResto})
        ASSERT_GT(n, 0);
    ASSERT_FALSE(outroCnpj.isEmpty());
    const QString stnEmpenho =
        b.value(QStringLiteral("select SUBELEMENTO_STN from TBEMPENHO where NEMP = :n"), {{"n", empenho}}).asString();
    const QString stnResto =
        b.value(QStringLiteral("select SUBELEMENTO_STN from TBRESTOSAPG where NEMP = :n"), {{"n", resto}}).asString();
    const QString cnpjFolha =
        b.value(QStringLiteral("select FORNECEDOR from TBEMPENHO where NEMP = :n"), {{"n", folha}}).asString();
    const QString grupo =
        b.value(QStringLiteral("select GRUPOFOLHA from TBLIQUIDACAO where CODIGO = :n"), {{"n", liquidacaoFolha}})
            .asString();
    const QString numeroNota =
        b.value(QStringLiteral("select NUMERONF from TBLIQUIDACAO where CODIGO = :n"), {{"n", liquidacaoNota}})
            .asString();
    const int tipoNota =
        int(b.value(QStringLiteral("select TIPO_NF from TBLIQUIDACAO where CODIGO = :n"), {{"n", liquidacaoNota}})
                .asInteger());
    const int tipoResto =
        int(b.value(QStringLiteral("select TIPO_NF from TBLIQUIDACAO_RP where CODIGO = :n"), {{"n", liquidacaoResto}})
                .asInteger());
    const Currency saldo =
        b.value(QStringLiteral("select VL_SDFICHA from TBEMPENHO where NEMP = :n"), {{"n", empenho}}).asCurrency();
    const int contaResto =
        int(b.value(QStringLiteral("select CHAVE from TBCAIXA where ID = :n"), {{"n", pagamentoResto}}).asInteger());
    const struct {
        const char* regra;
        QString quebrar, consertar;
        db::Params p;
        QString linha; // the row the failure names; empty: the rule holds
    } casos[] = {
        {"empenho.folha-da-entidade",
         QStringLiteral("update TBEMPENHO set TPCREDOR = 2 where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set TPCREDOR = 3 where NEMP = :n"),
         {{"n", folha}},
         QStringLiteral("TBEMPENHO NEMP %1").arg(folha)},
        {"empenho.folha-da-entidade",
         QStringLiteral("update TBEMPENHO set FORNECEDOR = :outro where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set FORNECEDOR = :cnpj where NEMP = :n"),
         {{"n", folha}, {"outro", outroCnpj}, {"cnpj", cnpjFolha}},
         QStringLiteral("TBEMPENHO NEMP %1").arg(folha)},
        {"empenho.subelemento-stn",
         QStringLiteral("update TBEMPENHO set SUBELEMENTO_STN = null where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set SUBELEMENTO_STN = :stn where NEMP = :n"),
         {{"n", empenho}, {"stn", stnEmpenho}},
         QStringLiteral("TBEMPENHO NEMP %1").arg(empenho)},
        {"empenho.saldo-da-ficha",
         QStringLiteral("update TBEMPENHO set VL_SDFICHA = VALOR - 0.01 where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set VL_SDFICHA = :saldo where NEMP = :n"),
         {{"n", empenho}, {"saldo", saldo}},
         QStringLiteral("TBEMPENHO NEMP %1").arg(empenho)},
        {"empenho.saldo-da-ficha",
         QStringLiteral("update TBEMPENHO set VL_SDFICHA = VALOR where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set VL_SDFICHA = :saldo where NEMP = :n"),
         {{"n", empenho}, {"saldo", saldo}},
         QString()},
        {"resto.subelemento-stn",
         QStringLiteral("update TBRESTOSAPG set SUBELEMENTO_STN = null where NEMP = :n"),
         QStringLiteral("update TBRESTOSAPG set SUBELEMENTO_STN = :stn where NEMP = :n"),
         {{"n", resto}, {"stn", stnResto}},
         QStringLiteral("TBRESTOSAPG NEMP %1").arg(resto)},
        {"liquidacao.grupo-folha",
         QStringLiteral("update TBLIQUIDACAO set GRUPOFOLHA = null where CODIGO = :n"),
         QStringLiteral("update TBLIQUIDACAO set GRUPOFOLHA = :g where CODIGO = :n"),
         {{"n", liquidacaoFolha}, {"g", grupo}},
         QStringLiteral("TBLIQUIDACAO CODIGO %1").arg(liquidacaoFolha)},
        // A group the unit never registered.
        {"liquidacao.grupo-folha",
         QStringLiteral("update TBLIQUIDACAO set GRUPOFOLHA = 'X9' where CODIGO = :n"),
         QStringLiteral("update TBLIQUIDACAO set GRUPOFOLHA = :g where CODIGO = :n"),
         {{"n", liquidacaoFolha}, {"g", grupo}},
         QStringLiteral("TBLIQUIDACAO CODIGO %1").arg(liquidacaoFolha)},
        {"liquidacao.tipo-documento",
         QStringLiteral("update TBLIQUIDACAO set TIPO_NF = null where CODIGO = :n"),
         QStringLiteral("update TBLIQUIDACAO set TIPO_NF = :t where CODIGO = :n"),
         {{"n", liquidacaoNota}, {"t", tipoNota}},
         QStringLiteral("TBLIQUIDACAO CODIGO %1").arg(liquidacaoNota)},
        // 0 is the automatic liquidation's of a payroll commitment only.
        {"liquidacao.tipo-documento",
         QStringLiteral("update TBLIQUIDACAO set TIPO_NF = 0 where CODIGO = :n"),
         QStringLiteral("update TBLIQUIDACAO set TIPO_NF = :t where CODIGO = :n"),
         {{"n", liquidacaoNota}, {"t", tipoNota}},
         QStringLiteral("TBLIQUIDACAO CODIGO %1").arg(liquidacaoNota)},
        {"liquidacao.nota-fiscal",
         QStringLiteral("update TBLIQUIDACAO set NUMERONF = '7' where CODIGO = :n"),
         QStringLiteral("update TBLIQUIDACAO set NUMERONF = :nf where CODIGO = :n"),
         {{"n", liquidacaoNota}, {"nf", numeroNota}},
         QStringLiteral("TBLIQUIDACAO CODIGO %1").arg(liquidacaoNota)},
        {"liquidacao.nota-fiscal",
         QStringLiteral("update TBLIQUIDACAO set NUMERONF = '07' where CODIGO = :n"),
         QStringLiteral("update TBLIQUIDACAO set NUMERONF = :nf where CODIGO = :n"),
         {{"n", liquidacaoNota}, {"nf", numeroNota}},
         QString()},
        {"liquidacao-resto.documento",
         QStringLiteral("update TBLIQUIDACAO_RP set TIPO_NF = 0 where CODIGO = :n"),
         QStringLiteral("update TBLIQUIDACAO_RP set TIPO_NF = :t where CODIGO = :n"),
         {{"n", liquidacaoResto}, {"t", tipoResto}},
         QStringLiteral("TBLIQUIDACAO_RP CODIGO %1").arg(liquidacaoResto)},
        // The restos account of another exercise than the resto's: the
        // cash rules of the restos payment window name its payments first.
        {"caixa.conta-rp",
         QStringLiteral("update TBPCONTAS set ANO_RP = '2019' where CODIGO = :c"),
         QStringLiteral("update TBPCONTAS set ANO_RP = '2020' where CODIGO = :c"),
         {{"c", contaResto}},
         QStringLiteral("TBCAIXA CODIGO ")},
    };
    for (const auto& c : casos) {
        ASSERT_GT(b.execute(c.quebrar, c.p), 0) << c.regra;
        const ResultadoConferencia r = conferirAno(b, 2021);
        b.execute(c.consertar, c.p);
        const QString regra = QStringLiteral(": regra ") + QLatin1String(c.regra) + QStringLiteral(" (");
        const auto nomeia = [&](const QString& f) { return f.contains(regra) && f.contains(c.linha); };
        EXPECT_EQ(std::any_of(r.falhas.begin(), r.falhas.end(), nomeia), !c.linha.isEmpty())
            << c.regra << ": " << r.falhas.join(u'\n').toStdString();
    }
    EXPECT_TRUE(conferirAno(b, 2021).ok());
}

// Where every unit forbids its banks a negative balance, the generated
// year's stored debits pass the check, each judged with its own value given
// back; the latest debit of a bank raised to take what the bank has left
// passes too, one cent more is named.
TEST_F(GeradorAnoTest, ConferenciaAcusaODebitoQueDeixaOBancoBloqueadoNegativo)
{
    db::Database& b = BancoAno();
    // The bank's balance at the year's end, from its cash rows: its opening,
    // the transfers it pays and receives, and its own receipts and payments
    // as the bank sees them (withholdings stay inside their payment).
    const auto saldoBanco = [&](int conta) {
        return b
            .value(QStringLiteral(
                       "select coalesce(sum(case when RD = 0 and OE = 0 then case when CODCONTA = :b then VALOR else "
                       "-VALOR end when RD = 3 then case when CODCONTA = :b then -VALOR else VALOR end when DC = '+' "
                       "then case when (OE = 2 and TPLANCAMENTO = 1) or (OE = 1 and TPLANCAMENTO = 1 and TIPO_LAN_REC "
                       "= 1) or (OE = 1 and TPLANCAMENTO = 2 and TIPO_LAN_REC > 1) then VALOR else -VALOR end when "
                       "TPLANCAMENTO = 1 then -VALOR when TPLANCAMENTO = 2 then VALOR else 0 end), 0) from TBCAIXA "
                       "where (CODCONTA = :b or (CHAVE = :b and RD in (0, 3))) and RD <> 4 and (RETENCAO = 'N' or (RD "
                       "= 0 and OE = 0))"),
                   {{"b", conta}})
            .asCurrency();
    };
    db::Query q(b);
    q.setSql(QStringLiteral("select first 1 c.ID, c.CODCONTA, c.VALOR from TBCAIXA c join TBPCONTAS p on "
                            "p.CODIGO = c.CODCONTA where p.TIPOCONTA = '1' and c.RETENCAO = 'N' and c.RD = 2 and "
                            "c.TPLANCAMENTO = 1 order by c.DATAMOV desc, c.ID desc"));
    q.open();
    ASSERT_FALSE(q.eof());
    const db::Value id = q.field(0);
    const int conta = q.field(1).asInt();
    const Currency valor = q.field(2).asCurrency();
    q.close();
    const Currency saldo = saldoBanco(conta);
    ASSERT_FALSE(saldo.isNegative()) << conta;
    const auto acusadas = [&](const Currency& v) {
        b.execute(QStringLiteral("update TBCAIXA set VALOR = :v where ID = :id"), {{"v", v}, {"id", id}});
        QStringList linhas;
        for (const QString& f : conferirAno(b, 2021).falhas)
            if (f.contains(QStringLiteral(": regra caixa.saldo-bloqueado (")))
                linhas << f;
        return linhas;
    };
    b.execute(QStringLiteral("update TBEMPRESA set BLOQUEARSALDO = 'S'"));
    EXPECT_EQ(acusadas(valor), QStringList());
    EXPECT_EQ(acusadas(valor + saldo), QStringList());
    const QStringList acima = acusadas(valor + saldo + Currency::fromCents(1));
    b.execute(QStringLiteral("update TBCAIXA set VALOR = :v where ID = :id"), {{"v", valor}, {"id", id}});
    b.execute(QStringLiteral("update TBEMPRESA set BLOQUEARSALDO = 'N'"));
    // A stored year is judged as it ends: the debits of the bank left below
    // zero are named (the check lists the first five of a rule), no other
    // bank's.
    ASSERT_FALSE(acima.isEmpty());
    for (const QString& f : acima) {
        const int n = f.section(u' ', 2, 2).chopped(1).toInt();
        EXPECT_EQ(b.value(QStringLiteral("select count(*) from TBCAIXA where CODIGO = :n and CODCONTA = :c and "
                                         "RETENCAO = 'N' and (RD = 2 and TPLANCAMENTO = 1 or RD = 3)"),
                          {{"n", n}, {"c", conta}})
                      .asInt(),
                  1)
            << f.toStdString();
    }
    EXPECT_TRUE(conferirAno(b, 2021).ok());
}

} // namespace
} // namespace tavrin::gerador
