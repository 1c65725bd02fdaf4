// The generated year's check of what the windows' saves ask beyond the save
// rules' table: one column of one row of the year changed as a window would
// refuse it, and the check names the rule; the bound just inside passes.
#include "GeradorAnoTeste.h"

#include "ConferenciaAnoInterno.h"

#include "db/Database.h"

#include <QString>
#include <gtest/gtest.h>

namespace tavrin::gerador {
namespace {

// The rules the check names for the year as it stands, after `mudar` ran
// (and was put back).
QStringList regrasAcusadas(db::Database& b)
{
    QStringList falhas;
    conferencia::Falhas falha{falhas};
    conferencia::conferirJanelas(b, falha);
    return falhas;
}

TEST_F(GeradorAnoTest, ConferenciaAcusaLinhasQueAsJanelasRecusam)
{
    db::Database& b = BancoAno();
    EXPECT_TRUE(regrasAcusadas(b).isEmpty()) << regrasAcusadas(b).join(u'\n').toStdString();

    // A row named by `chave` (its key column's value read by SQL), its
    // column set to `valor`; `regra` the rule named, empty when none is.
    const struct {
        const char *tabela, *colunaChave, *sqlChave, *coluna;
        db::Value valor;
        const char* regra;
    } casos[] = {
        // A history of 99 characters is refused, one of 100 taken.
        {"TBEMPENHO", "NEMP", "select min(NEMP) from TBEMPENHO", "HISTORICO", QString(99, u'H'),
         "janela.historico-empenho"},
        {"TBEMPENHO", "NEMP", "select min(NEMP) from TBEMPENHO", "HISTORICO", QString(100, u'H'), ""},
        // So is a resto's of 2018 on.
        {"TBRESTOSAPG", "NEMP", "select min(NEMP) from TBRESTOSAPG where ANO >= '2018'", "HISTORICO", QString(99, u'H'),
         "janela.historico-resto"},
        {"TBRESTOSAPG", "NEMP", "select min(NEMP) from TBRESTOSAPG where ANO >= '2018'", "HISTORICO",
         QString(100, u'H'), ""},
        {"TBEMPENHO", "NEMP", "select min(NEMP) from TBEMPENHO where NDESP starting with '319013'", "MMAAFOLHA",
         db::Value(), "janela.competencia-referencia"},
        {"TBEMPENHO", "NEMP", "select min(NEMP) from TBEMPENHO where NDESP starting with '319011'", "MMAAFOLHA",
         QStringLiteral("12021"), "janela.competencia-referencia"},
        {"TBEMPENHO", "NEMP", "select min(NEMP) from TBEMPENHO where FONTE = '410'", "DETALHE_FT",
         QStringLiteral("0000"), "janela.detalhe-fonte"},
        {"TBCAIXA", "ID", "select min(ID) from TBCAIXA where TPPAGO = '410'", "DETALHE_FT", QStringLiteral("0000"),
         "janela.detalhe-fonte"},
        {"TBCAIXA", "ID", "select min(ID) from TBCAIXA where TPPAGO = '001'", "DETALHE_FT", db::Value(),
         "janela.detalhe-caixa"},
        // The contract runs to the exercise's last day: a commitment on it
        // is taken, one of the day after refused.
        {"TBEMPENHO", "NEMP", "select min(NEMP) from TBEMPENHO where NUMEROLICI is not null", "DATA",
         QDate(2021, 12, 31), ""},
        {"TBEMPENHO", "NEMP", "select min(NEMP) from TBEMPENHO where NUMEROLICI is not null", "DATA", QDate(2022, 1, 1),
         "janela.contrato"},
        // The agreement is celebrated on 4 January.
        {"TBEMPENHO", "NEMP", "select min(NEMP) from TBEMPENHO where CONVENIO is not null", "DATA", QDate(2021, 1, 4),
         ""},
        {"TBEMPENHO", "NEMP", "select min(NEMP) from TBEMPENHO where CONVENIO is not null", "DATA", QDate(2021, 1, 3),
         "janela.convenio"},
        // A purchase without procurement: 99.999,99 taken, 100.000,00 refused.
        {"TBEMPENHO", "NEMP",
         "select min(NEMP) from TBEMPENHO where NDESP starting with '339030' and TPLICI is null and SUBELEMENTO = "
         "'001'",
         "VALOR", Currency::fromCents(9999999), ""},
        {"TBEMPENHO", "NEMP",
         "select min(NEMP) from TBEMPENHO where NDESP starting with '339030' and TPLICI is null and SUBELEMENTO = "
         "'001'",
         "VALOR", Currency::fromCents(10000000), "janela.licitacao-100-mil"},
        {"TBCAIXA", "ID", "select min(ID) from TBCAIXA where RD = 1 and OE = 1 and RETENCAO = 'N'", "FORNECEDOR",
         db::Value(), "janela.contribuinte-receita"},
        {"TBCAIXA", "ID", "select min(ID) from TBCAIXA where RD = 1 and OE = 1 and RETENCAO = 'N'", "FORNECEDOR",
         QStringLiteral("99999999000199"), "janela.contribuinte-receita"},
        {"TBCAIXA", "ID", "select min(ID) from TBCAIXA where RD = 2 and OE = 2 and NEMP_RP is null", "ANO_REF_EXTRA",
         QStringLiteral("202"), "janela.despesa-extra"},
        {"TBCAIXA", "ID", "select min(ID) from TBCAIXA where RD = 2 and OE = 2 and NEMP_RP is null", "COMPETENCIA_REF",
         QStringLiteral("122020"), "janela.despesa-extra"},
        {"TBCAIXA", "ID", "select min(ID) from TBCAIXA where RD = 2 and OE = 2 and NEMP_RP is null", "CHEQUE",
         db::Value(), "janela.despesa-extra"},
        {"TBCAIXA", "ID", "select min(ID) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 2", "CHEQUE",
         db::Value(), "janela.cheque"},
        {"TBCAIXA", "ID",
         "select min(ID) from TBCAIXA where RD = 2 and OE = 2 and NEMP_RP is not null and TPLANCAMENTO = 1", "CHEQUE",
         db::Value(), "janela.cheque"},
        // A commitment's second payment numbered as its first.
        {"TBCAIXA", "ID",
         "select min(p.ID) from TBCAIXA p where p.RD = 2 and p.OE = 1 and p.TPLANCAMENTO = 1 and p.PARCELA = 2",
         "PARCELA", 1, "janela.parcela-repetida"},
        {"TBLOADESPESAS", "SEQUENCIA", "select min(SEQUENCIA) from TBLOADESPESAS", "SUBFUNCAO", QStringLiteral("601"),
         "janela.subfuncao"},
        {"TBLOADESPESAS", "SEQUENCIA", "select min(SEQUENCIA) from TBLOADESPESAS", "SUBFUNCAO", QStringLiteral("604"),
         "janela.subfuncao"},
        // What the unit's window asks before it saves the unit.
        {"TBEMPRESA", "UND_GESTORA", "select min(UND_GESTORA) from TBEMPRESA", "PREFEITO", db::Value(),
         "janela.unidade-gestora"},
        {"TBEMPRESA", "UND_GESTORA", "select min(UND_GESTORA) from TBEMPRESA", "IMG_CONTADOR", QStringLiteral(" "),
         "janela.unidade-gestora"},
        {"TBEMPRESA", "UND_GESTORA", "select min(UND_GESTORA) from TBEMPRESA", "CNPJ", QStringLiteral("1122233300018"),
         "janela.unidade-gestora"},
    };
    // The subfunções 601 to 604, which the new year's table lacks (an older year's held them).
    for (const char* codigo : {"601", "604"})
        b.execute(QStringLiteral("insert into TBSUBFUNCAO (CODIGO, DESCR) select cast(:c as char(3)), 'SUBFUNCAO "
                                 "ANTIGA' from RDB$DATABASE where not exists (select 1 from TBSUBFUNCAO where CODIGO "
                                 "= :c)"),
                  {{"c", QString::fromLatin1(codigo)}});
    for (const auto& c : casos) {
        const QString tabela = QString::fromLatin1(c.tabela), coluna = QString::fromLatin1(c.coluna),
                      colunaChave = QString::fromLatin1(c.colunaChave);
        const std::string caso = (tabela + u'.' + coluna + u' ' + c.valor.asString()).toStdString();
        const db::Value chave = b.value(QString::fromLatin1(c.sqlChave));
        ASSERT_FALSE(chave.isNull()) << caso;
        // Names are the fixed ones above.
        const QString onde = QStringLiteral(" where %1 = :chave").arg(colunaChave);
        const db::Value antes =
            b.value(QStringLiteral("select %1 from %2").arg(coluna, tabela) + onde, {{"chave", chave}});
        b.execute(QStringLiteral("update %1 set %2 = :valor").arg(tabela, coluna) + onde,
                  {{"valor", c.valor}, {"chave", chave}});
        const QStringList falhas = regrasAcusadas(b);
        b.execute(QStringLiteral("update %1 set %2 = :valor").arg(tabela, coluna) + onde,
                  {{"valor", antes}, {"chave", chave}});
        const QString regra = QString::fromLatin1(c.regra);
        if (regra.isEmpty())
            EXPECT_TRUE(falhas.isEmpty()) << caso << ": " << falhas.join(u'\n').toStdString();
        else
            EXPECT_TRUE(falhas.join(u'\n').contains(QStringLiteral("regra ") + regra))
                << caso << ": " << falhas.join(u'\n').toStdString();
    }
    b.execute(QStringLiteral("delete from TBSUBFUNCAO where DESCR = 'SUBFUNCAO ANTIGA'"));

    // The agreement's validity ending on the day of its latest commitment
    // takes it; ending the day before, the check names it.
    const db::Value convenio =
        b.value(QStringLiteral("select min(CONVENIO) from TBEMPENHO where CONVENIO is not null"));
    ASSERT_FALSE(convenio.isNull());
    const db::Params doConvenio = {{"c", convenio}};
    const QDate ultimo =
        b.value(QStringLiteral("select max(DATA) from TBEMPENHO where CONVENIO = :c"), doConvenio).asDate();
    const db::Value vigencia =
        b.value(QStringLiteral("select DT_VIRGENCIA from TBCONVENIO where NUMERO = :c"), doConvenio);
    for (const auto& [fim, nomeada] : {std::pair{ultimo, false}, std::pair{ultimo.addDays(-1), true}}) {
        b.execute(QStringLiteral("update TBCONVENIO set DT_VIRGENCIA = :d where NUMERO = :c"),
                  {{"d", fim}, {"c", convenio}});
        const QStringList falhas = regrasAcusadas(b);
        EXPECT_EQ(falhas.join(u'\n').contains(QStringLiteral("regra janela.convenio")), nomeada)
            << fim.toString(Qt::ISODate).toStdString() << ": " << falhas.join(u'\n').toStdString();
    }
    b.execute(QStringLiteral("update TBCONVENIO set DT_VIRGENCIA = :d where NUMERO = :c"),
              {{"d", vigencia}, {"c", convenio}});
    EXPECT_TRUE(regrasAcusadas(b).isEmpty());
}

} // namespace
} // namespace tavrin::gerador
