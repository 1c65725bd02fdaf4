// RGF Anexo V of the executive over the small generated year at 12/2021:
// every row's unpaid commitments, restos a pagar and cash against sums
// written out here, and the closing columns on every row.
#include "BancoTeste.h"
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "TempProgramFolder.h"
#include "core/Contexto.h"
#include "db/DataModule.h"
#include "db/Query.h"
#include "fiscal/emissao/DisponibilidadeCaixa.h"
#include "shell/Bancos.h"
#include "shell/ConsultasSaldo.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/TdmRelFinanceiro.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <map>

namespace tavrin::test {

namespace {

// The executive's organs without the pension organ.
const QString kOrgaos = QStringLiteral("(select CODIGO from TBORGAO where PODER <> '1' and CODIGO <> :rpps)");

// Net committed and net paid of each fonte up to the competência.
const QString kSqlEmpenhos = QStringLiteral(R"(
select e.FONTE, sum(e.VALOR)
     - coalesce((select sum(a.VALOR) from TBESTORNOEMP a join TBEMPENHO x on x.NEMP = a.EMPENHO
                  where x.FONTE = e.FONTE and a.MMAA <= :c and x.MMAA <= :c and x.ORGAO in %1), 0),
       coalesce((select sum(iif(p.TPLANCAMENTO = 1, p.VL_EMP, -p.VL_EMP)) from TBCAIXA p
                   join TBEMPENHO x on x.NEMP = p.NEMP
                  where x.FONTE = e.FONTE and p.RD = 2 and p.OE = 1 and p.TPLANCAMENTO in (1, 2)
                    and p.MMAA <= :c and x.MMAA <= :c and x.ORGAO in %1), 0)
  from TBEMPENHO e where e.MMAA <= :c and e.ORGAO in %1 group by e.FONTE)");

// What remains to pay of each fonte's restos a pagar of one kind.
const QString kSqlRestos = QStringLiteral(R"(
select r.FONTE, sum(r.%2), sum(r.%2
     - (select coalesce(sum(k.VALOR), 0) from TBCANCEL_RESTOS k
         where k.NEMP = r.NEMP and k.ANO = r.ANO and k.LIQUIDADO = '%4' and k.MMAA <= :c)
     - (select coalesce(sum(iif(p.TPLANCAMENTO = 1, p.%3, -p.%3)), 0) from TBCAIXA p
         where p.NEMP_RP = r.NEMP and p.ANO_RP = r.ANO and p.RD = 2 and p.OE = 2 and p.TPLANCAMENTO in (1, 2)
           and p.MMAA <= :c))
  from TBRESTOSAPG r where %5 r.ORGAO in %1 group by r.FONTE)");

// The bank balance of the executive units before 01/01/2022: opening rows,
// transfers (between two banks both sides apply), receipts, payments gross.
const QString kSqlBancos = QStringLiteral(R"(
select coalesce(sum(case
         when c.RD = 0 then iif(c.CODCONTA in (select CODIGO from TBPCONTAS where TIPOCONTA = '1'), c.VALOR, -c.VALOR)
         when c.RD = 3 then iif(c.CHAVE in (select CODIGO from TBPCONTAS where TIPOCONTA = '1'), c.VALOR, 0)
                          - iif(c.CODCONTA in (select CODIGO from TBPCONTAS where TIPOCONTA = '1'), c.VALOR, 0)
         when c.RD = 1 then iif((c.OE = 2 and c.TPLANCAMENTO = 1) or (c.OE = 1 and c.TPLANCAMENTO = 1 and c.TIPO_LAN_REC = 1)
                                or (c.OE = 1 and c.TPLANCAMENTO = 2 and c.TIPO_LAN_REC > 1), c.VALOR, -c.VALOR)
         else iif(c.TPLANCAMENTO = 1, -1, 1) * iif(c.OE = 2 and c.NEMP_RP is null, c.VALOR, c.VL_EMP)
       end), 0)
  from TBCAIXA c
 where (c.CODCONTA in %1 or c.CHAVE in %1) and c.TPPAGO in (%2)
   and ((c.RD = 0 and c.OE = 0) or (c.DATAMOV < '2022-01-01' and c.RD in (1, 2, 3))))");
const QString kContasExecutivo =
    QStringLiteral("(select CODIGO from TBPCONTAS where TIPOCONTA = '1' and GRUPO_CONTA in "
                   "(select GRUPO_CONT from TBORGAO where PODER <> '1'))");

class AnexoVAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(7);
        p.receitasFiscais = true;
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-anexo-v.fdb"), p);
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    void SetUp() override
    {
        ctx().CpfOperador = QStringLiteral("52998224725");
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().UnidadeGestora = QStringLiteral("201001");
    }
    static db::Params params(const ContextoAnexo& c)
    {
        return {{QStringLiteral("c"), c.competencia},
                {QStringLiteral("rpps"), c.parametros.texto(QStringLiteral("ORGAORPPS"))}};
    }
    // fonte -> the columns of the query after the fonte.
    static std::map<QString, std::vector<Currency>> porFonte(const QString& sql, const db::Params& p)
    {
        db::Query q(BancoAno());
        q.setSql(sql);
        q.bind(p);
        q.open();
        std::map<QString, std::vector<Currency>> m;
        for (; !q.eof(); q.next()) {
            std::vector<Currency> v;
            for (int i = 1; i < int(q.columns().size()); ++i)
                v.push_back(q.field(i).asCurrency());
            m[q.field(0).asString().trimmed()] = v;
        }
        return m;
    }
    static std::unique_ptr<TempProgramFolder> pasta_;
};
std::unique_ptr<TempProgramFolder> AnexoVAnoGerado::pasta_;

} // namespace

TEST_F(AnexoVAnoGerado, EveryExecutiveRowAgreesWithItsOwnSums)
{
    const ContextoAnexo c = contextoAnexoAtual(BancoAno());
    ASSERT_FALSE(c.parametros.texto(QStringLiteral("ORGAORPPS")).isEmpty());
    const EdicaoAnexoV& ed = edicaoAnexoVExecutivo();
    const LinhasAnexo linhas = montarDisponibilidadeCaixa(BancoAno(), c, ed);
    ASSERT_EQ(linhas.tamanho(), 13);
    const ColunasAnexoV& col = ed.colunas;

    const db::Params p = params(c);
    const auto empenhos = porFonte(kSqlEmpenhos.arg(kOrgaos), p);
    const auto naoProcessados =
        porFonte(kSqlRestos.arg(kOrgaos, QStringLiteral("VALOR_RP_NP"), QStringLiteral("VL_PG_RPNP"),
                                QStringLiteral("N"), QStringLiteral("r.VALOR_RP_NP > 0 and")),
                 p);
    const auto processados = porFonte(kSqlRestos.arg(kOrgaos, QStringLiteral("VALOR_RP_P"), QStringLiteral("VL_PG_RPP"),
                                                     QStringLiteral("S"), QString()),
                                      p);
    Currency somaCH, somaB, somaD, somaA;
    QStringList todas;
    for (std::size_t k = 0; k < ed.linhas.size(); ++k) {
        const LinhaAnexo& l = linhas.linhas()[k];
        Currency ch, b, d;
        for (const QString& f : ed.linhas[k].fontes) {
            todas << QLatin1Char('\'') + f + QLatin1Char('\'');
            if (const auto it = empenhos.find(f); it != empenhos.end())
                ch += std::max(Currency(), it->second[0] - it->second[1]);
            if (const auto it = naoProcessados.find(f); it != naoProcessados.end())
                d += it->second[1];
            if (const auto it = processados.find(f); it != processados.end() && it->second[0] > Currency())
                b += it->second[1];
        }
        EXPECT_EQ(l.v(col.c) + l.v(col.h), ch) << k + 1;
        EXPECT_EQ(l.v(col.b), b) << k + 1;
        EXPECT_EQ(l.v(col.d), d) << k + 1;
        EXPECT_EQ(l.v(col.g), l.v(col.a) - (l.v(col.b) + l.v(col.c) + l.v(col.d) + l.v(col.e)) - l.v(col.f)) << k + 1;
        EXPECT_EQ(l.v(col.i), l.v(col.g) - l.v(col.h)) << k + 1;
        somaCH += ch;
        somaB += b;
        somaD += d;
        somaA += l.v(col.a);
    }
    // The year has unpaid commitments and restos of both kinds to compare.
    EXPECT_GT(somaCH, Currency());
    EXPECT_NE(somaB + somaD, Currency());

    db::Query q(BancoAno());
    q.setSql(kSqlBancos.arg(kContasExecutivo, todas.join(u',')));
    q.open();
    EXPECT_EQ(somaA, q.field(0).asCurrency());
    EXPECT_NE(somaA, Currency());
}

// The balances of a list of fontes read at once equal each fonte's balance
// read alone, for every account and for one account, in the bank view (as
// entered and inverted) and the extra-budget view, mid-year and at its end.
TEST_F(AnexoVAnoGerado, BalancesOfEveryFonteAtOnceEqualEachFonteAlone)
{
    const auto financeiro = db::sharedModule<TdmRelFinanceiro>(BancoAno());
    const auto textos = [](const QString& sql) {
        db::Query q(BancoAno());
        q.setSql(sql);
        q.open();
        QStringList r;
        for (; !q.eof(); q.next())
            r << q.field(0).asString().trimmed();
        return r;
    };
    // Every fonte of the cash rows, and one without rows.
    QStringList fontes = textos(QStringLiteral("select distinct TPPAGO from TBCAIXA where TPPAGO is not null"));
    ASSERT_GT(fontes.size(), 3);
    fontes << QStringLiteral("998");
    QStringList lista;
    for (const QString& f : fontes)
        lista << QLatin1Char('\'') + f + QLatin1Char('\'');
    QStringList ugs;
    for (const QString& u :
         textos(QStringLiteral("select distinct UND_GESTORA from TBORGAO where UND_GESTORA is not null")))
        ugs << QLatin1Char('\'') + u + QLatin1Char('\'');
    // The bank account and the extra-budget account with the most rows.
    const auto maisUsada = [&](const QString& condicao) {
        return textos(QStringLiteral("select first 1 c.CODCONTA from TBCAIXA c join TBPCONTAS p on p.CODIGO = "
                                     "c.CODCONTA where %1 group by c.CODCONTA order by count(*) desc")
                          .arg(condicao))
            .value(0)
            .toInt();
    };
    const int banco = maisUsada(QStringLiteral("p.TIPOCONTA = '1'"));
    const int extra = textos(QStringLiteral("select first 1 c.CHAVE from TBCAIXA c join TBPCONTAS p on p.CODIGO = "
                                            "c.CHAVE where p.EXTRAORC = 1 and c.OE = 2 group by c.CHAVE "
                                            "order by count(*) desc"))
                          .value(0)
                          .toInt();
    ASSERT_NE(banco, 0);
    ASSERT_NE(extra, 0);

    struct Caso {
        int conta;
        bool extra;
        const char* inverter;
    };
    const Caso casos[] = {{0, false, "N"}, {0, false, "S"}, {banco, false, "N"}, {0, true, ""}, {extra, true, ""}};
    for (const QString& data : {QStringLiteral("07/01/2021"), QStringLiteral("01/01/2022")}) {
        for (const Caso& k : casos) {
            const QString inverter = QString::fromLatin1(k.inverter);
            const std::vector<SaldoFonte> todas =
                k.extra ? SaldosExtraPorFonte(k.conta, data, lista.join(u','), ugs.join(u','))
                        : SaldosContaPorFonte(k.conta, data, inverter, lista.join(u','), ugs.join(u','));
            std::map<QString, Currency> porFonte;
            Currency soma;
            for (const SaldoFonte& s : todas) {
                EXPECT_TRUE(porFonte.emplace(s.fonte, s.saldo).second) << s.fonte.toStdString();
                soma += s.saldo;
            }
            EXPECT_FALSE(porFonte.count(QStringLiteral("998")));
            // The whole list alone is the sum of its fontes.
            EXPECT_EQ(soma,
                      k.extra ? CalcularSaldoExtraPorFonte(k.conta, data, lista.join(u','), ugs.join(u','))
                              : CalcularSaldoContaPorFonte(k.conta, data, inverter, lista.join(u','), ugs.join(u',')));
            int comSaldo = 0;
            for (const QString& f : fontes) {
                const Currency so = k.extra ? CalcularSaldoExtraPorFonte(k.conta, data, f, ugs.join(u','))
                                            : CalcularSaldoContaPorFonte(k.conta, data, inverter, f, ugs.join(u','));
                const auto it = porFonte.find(f);
                EXPECT_EQ(it == porFonte.end() ? Currency() : it->second, so)
                    << data.toStdString() << " conta " << k.conta << " extra " << k.extra << " " << k.inverter << " "
                    << f.toStdString();
                comSaldo += so != Currency();
            }
            EXPECT_GT(comSaldo, 0) << data.toStdString() << " conta " << k.conta << " extra " << k.extra;
        }
    }
}

} // namespace tavrin::test
