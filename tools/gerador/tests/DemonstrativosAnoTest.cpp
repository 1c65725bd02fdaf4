// Generated years of each edition and of both presets as a city keeps them:
// every decree line saved again through the decree's own save, the limits
// of the program's own statements, the minimums spent through the year and
// paid, and the extra-budget balances opened with the year's withholdings.
#include "ConferenciaAno.h"
#include "DemonstrativosAno.h"
#include "GeradorAno.h"
#include "LimitesAno.h"

#include "AnosGeradosTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "db/Database.h"
#include "db/Query.h"
#include "execution/Decreto.h"
#include "fiscal/anexos/AnexoVIII_MDE.h"
#include "fiscal/anexos/AnexoXII_Saude.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "shell/Bancos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>

namespace tavrin::gerador {
namespace {

// The years the tests read: one small year of each edition (two seeds) and
// a whole city (the large preset's every órgão and fonte, with fewer
// movements, so the test runs in a minute).
struct AnoDoTeste {
    std::uint64_t semente;
    int ano;
    bool cidade;
};
const AnoDoTeste kAnos[] = {{441, 2018, false}, {443, 2019, false}, {441, 2020, false},
                            {443, 2021, false}, {441, 2021, false}, {419, 2021, true}};

ParametrosGeracao parametros(const AnoDoTeste& a)
{
    ParametrosGeracao p = a.cidade ? ParametrosGeracao::grande(a.semente) : ParametrosGeracao::pequeno(a.semente);
    if (a.cidade)
        p.movimentos = 20000;
    p.ano = a.ano;
    p.receitasFiscais = true;
    return p;
}

std::string nome(const AnoDoTeste& a)
{
    return QStringLiteral("%1/%2%3").arg(a.semente).arg(a.ano).arg(a.cidade ? " cidade" : "").toStdString();
}

class DemonstrativosAno : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pasta_ = std::make_unique<test::TempProgramFolder>(); }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    // The year `a` in a copy of its own, open as the year database.
    static void abrir(const AnoDoTeste& a)
    {
        if (BancoAno().connected())
            BancoAno().disconnect();
        test::abrirAnoGerado(
            BancoAno(), pasta_->path() + QStringLiteral("ano-%1-%2-%3.fdb").arg(a.semente).arg(a.ano).arg(a.cidade),
            parametros(a));
    }
    static Currency valor(const QString& sql, const db::Params& p = {})
    {
        return BancoAno().value(sql, p).asCurrency();
    }
    static std::unique_ptr<test::TempProgramFolder> pasta_;
};
std::unique_ptr<test::TempProgramFolder> DemonstrativosAno::pasta_;

// Each supplementary, special, extraordinary and annulment line of the year
// saved again through the decree's save, as an operator alters it and saves
// it unchanged in its competência: the save accepts every one, the
// supplementation by surplus within the surplus the year recorded, each
// annulment its own source.
TEST_F(DemonstrativosAno, CadaLinhaDeDecretoGravaDeNovoPelaGravacaoDoDecreto)
{
    for (const AnoDoTeste& a : kAnos) {
        SCOPED_TRACE(nome(a));
        abrir(a);
        // The surplus the supplementation took is one the year has (and does take).
        const Currency superavit = valor(QStringLiteral("select VL_SUPERAVITI from TBINFOR_REORGF"));
        const Currency pelaSobra = valor(QStringLiteral("select sum(VALOR_SF) from TBDECRETO where TIPO = 'S'"));
        EXPECT_GT(pelaSobra, Currency());
        EXPECT_LE(pelaSobra, superavit);
        db::Query q(BancoAno());
        q.setSql(QStringLiteral("select d.*, o.UND_GESTORA from TBDECRETO d join TBORGAO o on o.CODIGO = d.ORGAO "
                                "where d.TIPO in ('S', 'E', 'X', 'A') order by d.NUMERO, d.TIPO, d.ORGAO, d.ACAO, "
                                "d.NDESP, d.FONTE"));
        q.open();
        std::set<QChar> tipos;
        int linhas = 0;
        for (; !q.eof(); q.next()) {
            const LinhaDecreto gravada = linhaDecretoDe([&](const QString& c) { return q.field(c); });
            ContextoDecreto c{q.field(QStringLiteral("MMAA")).asString().trimmed(),
                              q.field(QStringLiteral("UND_GESTORA")).asString().trimmed(),
                              QStringLiteral("52998224725"), 1};
            c.hoje = QDate(a.ano, 12, 31);
            c.versaoFonte = QString::number(kVersaoFonteGerada);
            LinhaDecreto l = gravada;
            test::ScriptedInteraction ui;
            ui.yes();
            const std::string linha = QStringLiteral("decreto %1, %2 %3.%4.%5")
                                          .arg(l.NUMERO, QString(l.TIPO), l.ORGAO, l.NDESP, l.FONTE)
                                          .toStdString();
            ASSERT_TRUE(verificarLinhaDecreto(BancoAno(), c, l, ModoDecreto::Alterar, gravada))
                << linha << ": " << ui.messages().join(u'|').toStdString();
            const std::optional<QString> recusa = escreverLinhaDecreto(BancoAno(), c, l, ModoDecreto::Alterar, gravada);
            EXPECT_FALSE(recusa.has_value()) << linha << ": " << recusa.value_or(QString()).toStdString();
            tipos.insert(l.TIPO);
            ++linhas;
        }
        EXPECT_GT(linhas, 0);
        // Supplementations and the annulments that fund them.
        EXPECT_TRUE(tipos.count(QLatin1Char('S')) && tipos.count(QLatin1Char('A')));
    }
}

// On each year the program's own statements (education and health annexes,
// the personnel statement, the cash statement) keep every limit, as the
// year's check reads them; the minimums' taxes pay through the year (in ten
// months at least) most of what they commit; the year's estimate of the
// bases (the generator's, written while it writes) is the statements' own
// base, the ICMS relief of LC 87/96 and, in 2018, the city's rural land tax
// among it.
TEST_F(DemonstrativosAno, AnosDeCadaEdicaoCumpremOsLimitesDosDemonstrativos)
{
    // The statements' limits by edition: the VAAT complement's shares from 2021.
    const QStringList ate2020{"educacao",           "fundeb", "fundeb nao aplicado", "saude", "pessoal executivo",
                              "pessoal legislativo"};
    QStringList de2021 = ate2020;
    de2021.insert(3, QStringLiteral("vaat capital"));
    de2021.insert(3, QStringLiteral("vaat educacao infantil"));
    for (const AnoDoTeste& a : kAnos) {
        SCOPED_TRACE(nome(a));
        abrir(a);
        const ResultadoConferencia c = conferirAno(BancoAno(), a.ano);
        EXPECT_TRUE(c.ok()) << c.falhas.join(u'\n').toStdString();
        QStringList nomes;
        for (const LimiteAno& l : c.limites) {
            nomes << l.nome;
            EXPECT_TRUE(l.cumprido()) << l.linha().toStdString();
        }
        EXPECT_EQ(nomes, a.ano >= 2021 ? de2021 : ate2020);

        // Each limit held to the law's percentage on the law's side: the
        // figure printed at the percentage is kept, a hundredth beyond it is
        // not (the constitutional minimums, the FUNDEB's shares of the
        // year's law, the LRF's personnel ceilings of art. 20, III).
        const struct {
            const char* nome;
            int percentual;
            bool minimo;
        } leis[] = {
            {"educacao", 25, true},
            {"fundeb", a.ano >= 2021 ? 70 : 60, true},
            {"fundeb nao aplicado", a.ano >= 2021 ? 10 : 5, false},
            {"vaat educacao infantil", 50, true},
            {"vaat capital", 15, true},
            {"saude", 15, true},
            {"pessoal executivo", 54, false},
            {"pessoal legislativo", 6, false},
        };
        for (const LimiteAno& l : c.limites) {
            const auto lei = std::find_if(std::begin(leis), std::end(leis),
                                          [&](const auto& x) { return l.nome == QLatin1String(x.nome); });
            ASSERT_NE(lei, std::end(leis)) << l.nome.toStdString();
            const std::int64_t noLimite = lei->percentual * 100, fora = lei->minimo ? noLimite - 1 : noLimite + 1;
            for (const auto& [centesimos, cumprido] : {std::pair{noLimite, true}, std::pair{fora, false}}) {
                LimiteAno figura = l;
                figura.impresso = Currency::fromCents(centesimos);
                EXPECT_EQ(figura.cumprido(), cumprido) << figura.linha().toStdString();
            }
        }

        // Months in which each minimum's spending paid something, and its
        // payments against its commitments net of annulments.
        const struct {
            const char *oQue, *condicao;
        } minimos[] = {
            {"saude", "e.FUNCAO = '10' and e.FONTE = '211'"},
            {"educacao", "e.FUNCAO = '12' and e.FONTE in ('111', '112', '113')"},
        };
        for (const auto& m : minimos) {
            const QString condicao = QString::fromLatin1(m.condicao);
            const std::int64_t meses =
                BancoAno()
                    .value(QStringLiteral("select count(distinct extract(month from c.DATAMOV)) from TBCAIXA c join "
                                          "TBEMPENHO e on e.NEMP = c.NEMP where c.RD = 2 and c.OE = 1 and "
                                          "c.TPLANCAMENTO = 1 and %1")
                               .arg(condicao))
                    .asInteger();
            EXPECT_GE(meses, 10) << m.oQue;
            const Currency empenhado =
                valor(QStringLiteral("select (select sum(e.VALOR) from TBEMPENHO e where %1) - (select "
                                     "coalesce(sum(a.VALOR), 0) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = "
                                     "a.EMPENHO where %1) from RDB$DATABASE")
                          .arg(condicao));
            const Currency pago = valor(QStringLiteral("select sum(iif(c.TPLANCAMENTO = 1, c.VL_EMP, -c.VL_EMP)) from "
                                                       "TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP where c.RD = 2 "
                                                       "and c.OE = 1 and %1")
                                            .arg(condicao));
            EXPECT_GE(pago.cents() * 100, empenhado.cents() * 75)
                << m.oQue << " " << pago.format().toStdString() << " de " << empenhado.format().toStdString();
        }

        // The generator's bases against the statements' lines 3 and III.
        const std::vector<LimiteAno> estimados = limitesDoAno(BancoAno(), a.ano);
        const QString competencia = QStringLiteral("12%1").arg(a.ano);
        ContextoAnexo ctxAnexo;
        ctxAnexo.cpf = QStringLiteral("00000000000");
        ctxAnexo.competencia = competencia;
        ctxAnexo.ano = QString::number(a.ano);
        ctxAnexo.versaoReceita = QString::number(kVersaoReceitaFiscal);
        ctxAnexo.unidadeGestora = QStringLiteral("201001");
        ctxAnexo.parametros = lerParametrosRREO(BancoAno(), competencia);
        const EdicaoRREO edicao = *edicaoDaCompetencia(competencia);
        const ResultadoAnexoVIII viii = montarAnexoVIII(BancoAno(), ctxAnexo, edicaoAnexoVIII(edicao));
        EXPECT_EQ(estimados[kLimiteEducacao].base, viii.linhas.achar(QStringLiteral("3")).v(5));
        const ResultadoAnexoXII xii = montarAnexoXII(BancoAno(), ctxAnexo, edicao);
        EXPECT_EQ(estimados[kLimiteSaude].base,
                  xii.linhas.achar(QStringLiteral("III")).v(edicaoAnexoXII(edicao)->colunasAnteriores ? 2 : 7));
        if (a.ano <= 2020) {
            // Line 2 counts the relief (17180611), which the year collects.
            EXPECT_GT(valor(QStringLiteral("select sum(c.VALOR) from TBCAIXA c join TBRECEITA r on r.CODIGO = "
                                           "c.CODRECEITA and r.VERSAO = 2 where c.RD = 1 and c.OE = 1 and "
                                           "c.TIPO_LAN_REC = 1 and r.CODIGOSTN starting with '17180611'")),
                      Currency());
        }
        if (a.ano == 2018) {
            // The Union's complement under the FUNDEB's transfers, where the 2018 edition reads it: its line
            // 11.2 is the year's receipts of it, net of reversals.
            const Currency complemento =
                valor(QStringLiteral("select sum(iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR)) from TBCAIXA c join "
                                     "TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = 2 where c.RD = 1 and "
                                     "c.OE = 1 and c.TIPO_LAN_REC = 1 and r.CODIGOSTN starting with '17580121'"));
            EXPECT_GT(complemento, Currency());
            EXPECT_EQ(viii.linhas.achar(QStringLiteral("11.2")).v(5), complemento);
        }

        // Each extra-budget account opens with about a month of what it takes
        // in on each bank (no more than two), paid over in January; an account
        // the year takes nothing in opens with nothing.
        db::Query q(BancoAno());
        q.setSql(QStringLiteral(
            "select c.CHAVE, b.CODIGO, c.TPPAGO, c.VALOR, (select coalesce(sum(iif(x.TPLANCAMENTO = 1, x.VALOR, "
            "-x.VALOR)), 0) from TBCAIXA x where x.RD = 1 and x.OE = 2 and x.CHAVE = c.CHAVE and x.CODCONTA = b.CODIGO "
            "and x.TPPAGO = c.TPPAGO), (select coalesce(sum(x.VALOR), 0) from TBCAIXA x where x.RD = 2 and x.OE = 2 "
            "and x.CHAVE = c.CHAVE and x.CODCONTA = b.CODIGO and x.TPPAGO = c.TPPAGO and extract(month from "
            "x.DATAMOV) = 1 and x.COMPETENCIA_REF = :dezembro) from TBCAIXA c join TBPCONTAS k on k.CODIGO = c.CHAVE "
            "join TBPCONTAS b on b.TIPOCONTA = '1' and b.GRUPO_CONTA = c.TPLANCAMENTO where c.RD = 0 and c.OE = 0 and "
            "k.TIPOCONTA = '5' and exists (select 1 from TBCAIXA x where x.RD = 2 and x.OE = 2 and x.CHAVE = c.CHAVE "
            "and x.CODCONTA = b.CODIGO and x.TPPAGO = c.TPPAGO and x.COMPETENCIA_REF = :dezembro)"));
        q.bind(QStringLiteral("dezembro"), QStringLiteral("12%1").arg(a.ano - 1));
        q.open();
        int aberturas = 0;
        for (; !q.eof(); q.next()) {
            ++aberturas;
            const Currency aberto = q.field(3).asCurrency(), retido = q.field(4).asCurrency();
            EXPECT_LE(aberto.cents() * 6, retido.cents()) << q.field(0).asInt() << " " << q.field(1).asInt();
            EXPECT_EQ(q.field(5).asCurrency(), aberto) << q.field(0).asInt() << " " << q.field(1).asInt();
        }
        EXPECT_GT(aberturas, 0);
        EXPECT_EQ(BancoAno()
                      .value(QStringLiteral(
                          "select count(*) from TBCAIXA c join TBPCONTAS k on k.CODIGO = c.CHAVE where c.RD = 0 and "
                          "c.OE = 0 and k.TIPOCONTA = '5' and not exists (select 1 from TBCAIXA x where x.RD = 1 and "
                          "x.OE = 2 and x.CHAVE = c.CHAVE)"))
                      .asInteger(),
                  0);
    }
}

// What the year's check holds the decrees to, to the cent on both sides:
// the supplementation by surplus within VL_SUPERAVITI, the supplementation
// by annulment within the budget law's percentage of its value.
TEST_F(DemonstrativosAno, DecretosDentroDoSuperavitEDoPercentualDaLeiAoCentavo)
{
    const AnoDoTeste a = kAnos[0];
    abrir(a);
    db::Database& b = BancoAno();
    const Currency pelaSobra = valor(QStringLiteral("select sum(VALOR_SF) from TBDECRETO where TIPO = 'S'"));
    const Currency pelaAnulacao = valor(QStringLiteral("select sum(VALOR_AD) from TBDECRETO where TIPO = 'S'"));
    ASSERT_GT(pelaSobra, Currency());
    ASSERT_GT(pelaAnulacao, Currency());
    const auto falhas = [&] { return conferirAno(b, a.ano).falhas.join(u'\n'); };
    const struct {
        const char* caso;
        Currency superavit, leiValor;
        bool acusaSuperavit, acusaAnulacao;
    } casos[] = {
        {"no limite", pelaSobra, pelaAnulacao, false, false},
        {"um centavo abaixo", pelaSobra - Currency::fromCents(1), pelaAnulacao - Currency::fromCents(1), true, true},
    };
    const Currency superavitGerado = valor(QStringLiteral("select VL_SUPERAVITI from TBINFOR_REORGF"));
    db::Query lei(b);
    lei.setSql(QStringLiteral("select VALOR, PERCENTUAL from TBLEIS where TIPO = 0"));
    lei.open();
    const Currency valorLei = lei.field(0).asCurrency(), percentualLei = lei.field(1).asCurrency();
    lei.close();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A law authorising its whole value makes its ceiling that value.
        b.execute(QStringLiteral("update TBINFOR_REORGF set VL_SUPERAVITI = :v"), {{"v", c.superavit}});
        b.execute(QStringLiteral("update TBLEIS set VALOR = :v, PERCENTUAL = 100 where TIPO = 0"), {{"v", c.leiValor}});
        const QString f = falhas();
        EXPECT_EQ(f.contains(QStringLiteral("por superávit financeiro, acima do superávit")), c.acusaSuperavit)
            << f.toStdString();
        EXPECT_EQ(f.contains(QStringLiteral("por anulação de dotações, acima dos")), c.acusaAnulacao)
            << f.toStdString();
    }
    b.execute(QStringLiteral("update TBINFOR_REORGF set VL_SUPERAVITI = :v"), {{"v", superavitGerado}});
    b.execute(QStringLiteral("update TBLEIS set VALOR = :v, PERCENTUAL = :p where TIPO = 0"),
              {{"v", valorLei}, {"p", percentualLei}});
    EXPECT_TRUE(conferirAno(b, a.ano).ok());
}

} // namespace
} // namespace tavrin::gerador
