// The control accounts a new installation writes in the "Plano de Contas"
// for the monthly update: each of its kind, the revenue forecast and its
// counterpart among the revenue accounts (the chart window's revenue list
// shows type 2 only), the credits and the commitments among the expense ones.
#include "db/Database.h"
#include "db/Query.h"

#include "InstalacaoTeste.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace tavrin;

namespace {

class ContasControleInstalacao : public InstalacaoDeTeste {};

// The account kinds (TIPOCONTA) of the chart.
constexpr const char* kTipoReceita = "2";
constexpr const char* kTipoDespesa = "3";

TEST_F(ContasControleInstalacao, EachControlAccountOfANewYearIsOfItsKind)
{
    const struct {
        const char* nrec;
        const char* tipo;
    } porNrec[] = {
        // The forecast by revenue category, the deductions' and the
        // intra-budget forecast, and the revenue still to be collected.
        {"1177000000", kTipoReceita},
        {"1277000000", kTipoReceita},
        {"1377000000", kTipoReceita},
        {"1477000000", kTipoReceita},
        {"1577000000", kTipoReceita},
        {"1677000000", kTipoReceita},
        {"1777000000", kTipoReceita},
        {"1977000000", kTipoReceita},
        {"2177000000", kTipoReceita},
        {"2277000000", kTipoReceita},
        {"2377000000", kTipoReceita},
        {"2477000000", kTipoReceita},
        {"2977000000", kTipoReceita},
        {"9777000000", kTipoReceita},
        {"7277000000", kTipoReceita},
        {"9966000000", kTipoReceita},
        // The credits by kind.
        {"4055000000", kTipoDespesa},
        {"4155000000", kTipoDespesa},
        {"4255000000", kTipoDespesa},
        {"4355000000", kTipoDespesa},
        {"4455000000", kTipoDespesa},
        {"4655000000", kTipoDespesa},
        {"4755000000", kTipoDespesa},
        // The commitments by expense category.
        {"3122000000", kTipoDespesa},
        {"3222000000", kTipoDespesa},
        {"3322000000", kTipoDespesa},
        {"4422000000", kTipoDespesa},
        {"4522000000", kTipoDespesa},
        {"4622000000", kTipoDespesa},
    };
    db::Database ano;
    ano.connect(pasta.path() + "Dados/01/2021/DBKVEL.FDB");
    // Read as text, so that a failure lists the accounts.
    std::map<std::string, std::string> tipos, tiposFuncao;
    db::Query q(ano);
    q.setSql(QStringLiteral("select NREC, FUNCAO, TIPOCONTA from TBPCONTAS where NREC is not null or FUNCAO is not "
                            "null"));
    q.open();
    for (; !q.eof(); q.next()) {
        const std::string nrec = q.field(0).asString().trimmed().toStdString();
        (nrec.empty() ? tiposFuncao[q.field(1).asString().trimmed().toStdString()] : tipos[nrec]) =
            q.field(2).asString().trimmed().toStdString();
    }
    std::map<std::string, std::string> esperados;
    for (const auto& c : porNrec)
        esperados[c.nrec] = c.tipo;
    EXPECT_EQ(tipos, esperados);

    // The commitments by função: one expense account for each função of the year.
    std::map<std::string, std::string> funcoes;
    q.close();
    q.setSql(QStringLiteral("select CODIGO from TBFUNCAO"));
    q.open();
    for (; !q.eof(); q.next())
        funcoes[q.field(0).asString().trimmed().toStdString()] = kTipoDespesa;
    ASSERT_EQ(funcoes.size(), 29u);
    EXPECT_EQ(tiposFuncao, funcoes);
}

// Each control account of a new installation carries in NS the nature of
// its PCASP account in the year's chart: '0' "Devedor" for 'D', '1'
// "Credor" for 'C', '2' "Misto" for 'M'. The control accounts sit on
// accounts of each of the three natures.
TEST_F(ContasControleInstalacao, EachControlAccountCarriesTheNatureOfItsChartAccount)
{
    const std::map<std::string, std::string> nsDaNatureza = {{"D", "0"}, {"C", "1"}, {"M", "2"}};
    db::Database ano;
    ano.connect(pasta.path() + "Dados/01/2021/DBKVEL.FDB");
    db::Query q(ano);
    q.setSql(QStringLiteral("select coalesce(p.NREC, 'FUNCAO ' || p.FUNCAO), p.NS, c.NATUREZA from TBPCONTAS p "
                            "left join TBCONTABIL_PCASP c on c.CODIGO = p.CONTABIL_PCASP "
                            "where p.NREC is not null or p.FUNCAO is not null"));
    q.open();
    // Account by account, as text, so that a failure lists them.
    std::map<std::string, std::string> ns, esperados;
    std::set<std::string> naturezas;
    for (; !q.eof(); q.next()) {
        const std::string conta = q.field(0).asString().trimmed().toStdString();
        const std::string natureza = q.field(2).asString().trimmed().toStdString();
        ns[conta] = q.field(1).asString().trimmed().toStdString();
        const auto n = nsDaNatureza.find(natureza);
        esperados[conta] = n == nsDaNatureza.end() ? "natureza '" + natureza + "' no plano" : n->second;
        naturezas.insert(natureza);
    }
    ASSERT_EQ(ns.size(), 29u + 29u);
    EXPECT_EQ(ns, esperados);
    EXPECT_EQ(naturezas, (std::set<std::string>{"C", "D", "M"}));
}

} // namespace
