// The year's turn through the program's functions, as the README's year's
// end tells it: a generated 2021 (restos of the two exercises before it,
// paid in part in 2021, and its own commitments left unpaid, a December pay
// of its staff the bank returned among them) with its journal written in
// December; 2022 opened from it by "Habilitar Exercício Seguinte"; in 2022
// the restos accounts of 2021 registered in the chart, the bank balances,
// the extra-budget balances with the relation the window proposes, and
// "Restos a Pagar - 2021" imported; the journal rewritten.
// Every short-term liability opens once: each restos liability at the
// register's balance, each other one at its 2021 closing, and every opening
// line names the account it is kept under.
#include "AnosExercicioAnteriorTeste.h"
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "LinhasConsulta.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "accounting/abertura/LancamentoAbertura.h"
#include "accounting/balancete/BalanceteContabil.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/PagamentoEmpenho.h"
#include "interchange/AberturaExercicio.h"
#include "interchange/RestosAPagarAnterior.h"
#include "interchange/RotinaAnoAnterior.h"
#include "interchange/SaldosExercicioAnterior.h"
#include "registries/PlanoContas.h"
#include "shell/Bancos.h"
#include "shell/CadeiaVersao.h"
#include "shell/Sessao.h"
#include "shell/TdmAnoAnterior.h"

#include <QDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace tavrin::test {

namespace {

// The December pay of the first payroll commitment paid in December comes
// back (its reversal through the payment window, its withholdings with it):
// the pay stays liquidated and unpaid, so the year leaves restos of its staff
// beside those of its suppliers.
void devolverFolhaDeDezembro(db::Database& banco)
{
    const QStringList pagas = linhasConsulta(
        banco, QStringLiteral("select first 1 c.NEMP, c.PARCELA from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP "
                              "where e.NDESP starting with '319011' and c.MMAA = '122021' and c.RD = 2 and c.OE = 1 "
                              "and c.TPLANCAMENTO = 1 order by c.NEMP, c.PARCELA"));
    ASSERT_EQ(pagas.size(), 1) << "the generated 2021 pays no staff in December";
    const QStringList parcela = pagas.front().split(u'|');
    const int nemp = parcela.at(0).toInt();
    // The December session of the commitment's work group.
    const ContextoTrabalho antes = ctx();
    ContextoTrabalho& c = ctx();
    c.CompetenciaAtual = QStringLiteral("122021");
    c.GrupoTrabalho = nemp / 1000000;
    c.CpfOperador = QStringLiteral("12345678909");
    c.NomeOperador = QStringLiteral("OPERADOR");
    ScriptedInteraction s;
    s.yes();
    EXPECT_TRUE(GravacaoPagamento(banco).estornar(
        nemp, parcela.at(1).toInt(), QDate(2021, 12, 31),
        QStringLiteral("ESTORNO DO PAGAMENTO DA FOLHA DE DEZEMBRO, CREDITO DEVOLVIDO PELO BANCO DO SERVIDOR")))
        << s.messages().join(u'\n').toStdString();
    ctx() = antes;
}

// The generated 2021 with what the fiscal annexes read (restos of 2019 and
// 2020 left open, paid and cancelled in part in 2021), one December pay of
// its staff returned, and its journal up to December.
void abrirAno2021Virada(db::Database& banco, const QString& caminho)
{
    abrirBancoGuardado(banco, caminho, QStringLiteral("virada/2021/fiscal/folha-devolvida/diario"), [&] {
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(1);
        p.receitasFiscais = true;
        abrirAnoGerado(banco, caminho, p);
        devolverFolhaDeDezembro(banco);
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        const ResultadoGeracao r = gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, Competencia(12, 2021));
        ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    });
}

// One line per account, "account amount", for a readable difference.
std::string texto(const std::map<QString, Currency>& valores)
{
    QStringList r;
    for (const auto& [conta, valor] : valores)
        r << conta + u' ' + valor.format();
    return r.join(u'\n').toStdString();
}

// The processed restos of the register by the liability that holds them:
// the element, modality, category and group of the nature, the federal
// sub-element and the kind of the consolidated debt a court judgment names.
const char* const kRestosPorPassivo = R"(
select case
         when r.E in ('01', '05') then '211210100'
         when r.E in ('03', '06') then '211310100'
         when r.E = '04' and r.S = '13' then '211110102'
         when r.E = '04' and r.S = '14' then '211110103'
         when r.E = '04' then '211110101'
         when r.E = '11' and r.S = '43' then '211110102'
         when r.E = '11' and r.S in ('42', '44', '45') then '211110103'
         when r.E = '11' and r.S = '47' then '211110104'
         when r.E = '11' then '211110101'
         when r.E = '13' and r.M = '91' then '211420100'
         when r.E = '13' and r.M = '90' then '211430101'
         when r.E = '13' then '211110101'
         when r.E in ('16', '34', '94', '95') then '211110101'
         when r.E = '91' and r.G = '31' and d.TIPO in (7, 8) then '211110700'
         when r.E = '91' and r.G = '31' then '211110600'
         when r.E = '91' then '213110900'
         else '213110199' end, sum(r.VALOR_RP_P)
  from (select substring(NDESP from 5 for 2) E, substring(NDESP from 3 for 2) M, substring(NDESP from 1 for 2) G,
               coalesce(SUBELEMENTO_STN, '') S, DIVIDACONSOLIDADA, VALOR_RP_P
          from TBRESTOSAPG where VALOR_RP_P > 0) r
  left join TBDIVIDACONSOLIDADA d on d.ID_DIVIDA = r.DIVIDACONSOLIDADA
 group by 1)";

// The 2021 closing of each extra-budget account that is no restos account,
// as a credit on its PCASP account (credits less debits): its opening rows,
// payments (restos apart) less their reversals and receipts less theirs
// through the bank accounts of the work groups of the órgãos.
const char* const kCreditoExtra2021 = R"(
select p.CONTABIL_PCASP, -sum(x.V) from (
  select c.CODCONTA CONTA, c.TPLANCAMENTO GRUPO, c.VALOR V from TBCAIXA c where c.RD = 0 and c.OE = 0
  union all select c.CHAVE, c.TPLANCAMENTO, -c.VALOR from TBCAIXA c where c.RD = 0 and c.OE = 0
  union all select c.CHAVE, b.GRUPO_CONTA, case when c.TPLANCAMENTO = 1 then c.VALOR else -c.VALOR end
    from TBCAIXA c join TBPCONTAS b on b.CODIGO = c.CODCONTA and b.TIPOCONTA = '1'
   where c.RD = 2 and c.OE = 2 and c.NEMP_RP is null
  union all select c.CHAVE, b.GRUPO_CONTA, case when c.TPLANCAMENTO = 1 then -c.VALOR else c.VALOR end
    from TBCAIXA c join TBPCONTAS b on b.CODIGO = c.CODCONTA and b.TIPOCONTA = '1'
   where c.RD = 1 and c.OE = 2) x
  join TBPCONTAS p on p.CODIGO = x.CONTA and p.EXTRAORC <> 0 and p.EXTRAORC not in (4, 5)
 where x.GRUPO in (select GRUPO_CONT from TBORGAO) and p.CONTABIL_PCASP starting with '21'
 group by 1)";

// What each short-term liability of a year should open at: its restos at
// the register's balance, every other account at its opening rows.
std::map<QString, Currency> aberturasEsperadas(db::Database& banco)
{
    std::map<QString, Currency> r = valoresPorChave(banco, QString::fromLatin1(kRestosPorPassivo));
    for (const auto& [conta, credito] : valoresPorChave(
             banco, QStringLiteral("select p.CONTABIL_PCASP, sum(x.V) from (select CHAVE CONTA, VALOR V from TBCAIXA "
                                   "where RD = 0 and OE = 0 union all select CODCONTA, -VALOR from TBCAIXA where RD = "
                                   "0 and OE = 0) x join TBPCONTAS p on p.CODIGO = x.CONTA and p.EXTRAORC not in (4, "
                                   "5) where p.CONTABIL_PCASP starting with '21' group by 1")))
        r[conta] += credito;
    return r;
}

// Credits less debits of the month-00 lines of each 21x account of `ano`.
std::map<QString, Currency> aberturas21(db::Database& banco, int ano)
{
    return valoresPorChave(banco, QStringLiteral("select CONTABIL, sum(iif(DC = 2, VALOR, -VALOR)) from TBLANCONTABIL "
                                                 "where MMAA = '00%1' and CONTABIL starting with '21' group by 1")
                                      .arg(ano));
}

class ViradaExercicio : public ::testing::Test {
protected:
    void SetUp() override
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        const QString dados = pasta_->path() + QStringLiteral("Dados01/");
        const QString pasta2021 = dados + QStringLiteral("2021/");
        const QString caminho2022 = dados + QStringLiteral("2022/DBKVEL.FDB");
        QDir().mkpath(pasta2021);
        QDir().mkpath(dados + QStringLiteral("2022"));
        abrirBancoGuardado(BancoAno(), caminho2022, QStringLiteral("virada/2022"), [&] {
            abrirAno2021Virada(anterior_, pasta2021 + QStringLiteral("DBKVEL.FDB"));
            anterior_.disconnect();
            ParametrosAbertura p;
            p.pastaExercicio = pasta2021;
            p.anoAtual = 2021;
            const ResultadoAbertura r = habilitarExercicioSeguinte(p);
            ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
            BancoAno().connect(caminho2022);
        });
        if (!anterior_.connected())
            abrirAno2021Virada(anterior_, pasta2021 + QStringLiteral("DBKVEL.FDB"));
        ContextoTrabalho& c = ctx();
        c.AnoExercicio = QStringLiteral("2022");
        c.CompetenciaAtual = QStringLiteral("012022");
        c.PastaExercicio = dados + QStringLiteral("2022/");
        c.IdUnidadeTrabalho = QStringLiteral("01");
        c.CpfOperador = QStringLiteral("12345678909");
        c.NomeOperador = QStringLiteral("OPERADOR");
        c.CnpjEntidade = QStringLiteral("12345678000199");
        c.VersaoFonte = QStringLiteral("2");
        c.VersaoReceita = QString::number(kVersaoReceitaPadrao);
        c.ServidorBanco.clear();
        c.ModoOperacao = 2;
    }
    void TearDown() override
    {
        BancoAno().disconnect();
        anterior_.disconnect();
        pasta_.reset();
    }

    // The relation the window proposes.
    std::vector<ParContas> paresPropostos(TipoRelacionamento tipo)
    {
        return test::paresPropostos(anterior_, BancoAno(), tipo);
    }

    // A restos account of 2021 registered in the chart like `modelo` (a
    // restos account of 2020 on the same liability), as "Incluir" does.
    int registrarContaRestos2021(int modelo, const QString& descricao)
    {
        const std::optional<ContaPlano> c = lerConta(BancoAno(), modelo);
        EXPECT_TRUE(c.has_value());
        if (!c)
            return 0;
        GravacaoConta g{ModoConta::Inclusao, *c, fontesDaConta(BancoAno(), modelo), std::nullopt};
        g.conta.CODIGO = 0;
        g.conta.COD_EXERCANT.reset();
        g.conta.DESCRICAO = descricao;
        g.conta.EXTRAORC = 4;
        g.conta.ANO_RP = QStringLiteral("2021");
        ScriptedInteraction s;
        s.yes();
        EXPECT_TRUE(gravarConta(BancoAno(), g)) << s.messages().join(u'\n').toStdString();
        return g.conta.CODIGO;
    }

    DadosImportacao dados() const
    {
        DadosImportacao d = DadosImportacao::atual();
        d.hoje = QDate(2022, 1, 10);
        return d;
    }

    // The imports of the new year, in the README's order, then the journal.
    void virarAno()
    {
        {
            ScriptedInteraction s;
            s.cancel(); // the converter the box proposes
            const std::optional<int> conversor = perguntarConversor(BancoAno());
            ASSERT_TRUE(conversor.has_value());
            ASSERT_TRUE(importarSaldosBancarios(anterior_, BancoAno(), paresPropostos(TipoRelacionamento::Bancarias),
                                                *conversor, dados()))
                << s.messages().join(u'\n').toStdString();
            ASSERT_TRUE(importarSaldosExtraorcamentarios(
                anterior_, BancoAno(), paresPropostos(TipoRelacionamento::Extraorcamentarias), *conversor, dados()))
                << s.messages().join(u'\n').toStdString();
        }
        {
            ParametrosAnoAnterior p = ParametrosAnoAnterior::atual();
            p.backup = [](const QString&) { return ResultadoBackup::Realizado; };
            ScriptedInteraction s;
            // Start; in January, delete the year's restos payments (none yet): yes, and sure.
            s.yes().yes().yes();
            importarRestosAPagarComMensagens(BancoAno(), *TdmAnoAnterior::criar(), p);
            ASSERT_EQ(s.messages().value(s.messages().size() - 1),
                      QStringLiteral("Importação dos Restos a Pagar Realizado. Por favor confira as informações e os "
                                     "valores importados antes de fazer os pagamentos!"))
                << s.messages().join(u'\n').toStdString();
        }
        const ResultadoGeracao r =
            gerarLancamentosContabeis(BancoAno(), ModoGeracao::AteCompetencia, Competencia(1, 2022));
        ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    }

    std::unique_ptr<TempProgramFolder> pasta_;
    db::Database anterior_;
};

TEST_F(ViradaExercicio, EveryShortTermLiabilityOpensOnceAtItsBalance)
{
    // What 2021 leaves: restos of the years before paid in part and left
    // open, its own commitments unpaid, balances on restos accounts.
    ASSERT_GT(anterior_
                  .value(QStringLiteral("select count(*) from TBRESTOSAPG r where r.ANO < '2021' and exists (select 1 "
                                        "from TBCAIXA c where c.NEMP_RP = r.NEMP and c.ANO_RP = r.ANO and c.RD = 2)"))
                  .asInt(),
              0);
    const int fornecedores = registrarContaRestos2021(610, QStringLiteral("RESTOS A PAGAR 2021 - FORNECEDORES"));
    const int pessoal = registrarContaRestos2021(611, QStringLiteral("RESTOS A PAGAR 2021 - PESSOAL"));
    ASSERT_GT(fornecedores, 0);
    ASSERT_GT(pessoal, 0);
    // The window proposes no restos account among the extra-budget ones.
    for (const ParContas& p : paresPropostos(TipoRelacionamento::Extraorcamentarias))
        EXPECT_FALSE(p.codigoAnterior == QStringLiteral("00610") || p.codigoAnterior == QStringLiteral("00611"))
            << p.codigoAnterior.toStdString();
    virarAno();

    // Restos of 2021 and of the years before it reach 2022.
    EXPECT_GT(BancoAno()
                  .value(QStringLiteral("select count(*) from TBRESTOSAPG where ANO = '2021' and VALOR_RP_P > 0"))
                  .asInt(),
              0);
    EXPECT_GT(BancoAno()
                  .value(QStringLiteral("select count(*) from TBRESTOSAPG where ANO < '2021' and VALOR_RP_P > 0"))
                  .asInt(),
              0);
    std::map<QString, Currency> esperado = valoresPorChave(BancoAno(), QString::fromLatin1(kRestosPorPassivo));
    ASSERT_TRUE(esperado.count(QStringLiteral("213110199")));
    ASSERT_TRUE(esperado.count(QStringLiteral("211110101")));
    for (const auto& [conta, credito] : valoresPorChave(anterior_, QString::fromLatin1(kCreditoExtra2021)))
        esperado[conta] += credito;
    EXPECT_EQ(texto(aberturas21(BancoAno(), 2022)), texto(esperado));

    // Every opening line of a short-term liability names its account; the
    // restos of 2020 and 2021 the restos account of their year on it.
    EXPECT_EQ(linhasConsulta(BancoAno(), QStringLiteral("select CONTABIL, HISTORICO from TBLANCONTABIL where MMAA = "
                                                        "'002022' and CONTABIL starting with '21' and "
                                                        "coalesce(PCONTAS_EXTRA, 0) not in (select CODIGO from "
                                                        "TBPCONTAS)"))
                  .join(u'\n')
                  .toStdString(),
              "");
    const std::map<QString, int> contaDoAno = {{QStringLiteral("213110199/2021"), fornecedores},
                                               {QStringLiteral("211110101/2021"), pessoal},
                                               {QStringLiteral("213110199/2020"), 610},
                                               {QStringLiteral("211110101/2020"), 611}};
    int inscritas = 0;
    for (const QString& l : linhasConsulta(
             BancoAno(), QStringLiteral("select CONTABIL || '/' || substring(REFERENCIA from 1 for 4), PCONTAS_EXTRA "
                                        "from TBLANCONTABIL where MMAA = '002022' and HISTORICO starting with "
                                        "'Inscrição de Restos a Pagar' and DC = 2"))) {
        const QStringList c = l.split(u'|');
        const auto conta = contaDoAno.find(c.at(0));
        if (conta == contaDoAno.end())
            continue;
        ++inscritas;
        EXPECT_EQ(c.at(1).toInt(), conta->second) << l.toStdString();
    }
    EXPECT_GT(inscritas, 0);

    // The trial balance of January details the suppliers' liability by the
    // restos accounts that keep it, none without its account.
    const Competencia janeiro(1, 2022);
    GerarBalanceteContabilExercicio(BancoAno(), janeiro, ctx().CpfOperador);
    GerarBalanceteContabilConsolidado(BancoAno(), kRelatorioBalancete, janeiro,
                                      linhasConsulta(BancoAno(), QStringLiteral("select distinct UND_GESTORA from "
                                                                                "TBORGAO")),
                                      ctx().CpfOperador);
    QStringList detalhe;
    for (const int conta : {610, fornecedores})
        detalhe << QString::number(conta).rightJustified(5, u'0') + QStringLiteral("|DEMAIS FORNECEDORES A PAGAR (") +
                       QString::number(conta) + u')';
    detalhe.sort();
    EXPECT_EQ(linhasConsulta(BancoAno(), QStringLiteral("select SIT, DESC1 from TBREL_CONTABIL where RELATORIO = "
                                                        "899 and REFERENCIA1 = '213110199' and SIT <> '00000' "
                                                        "order by SIT"))
                  .join(u'\n')
                  .toStdString(),
              detalhe.join(u'\n').toStdString());
    EXPECT_EQ(BancoAno()
                  .value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 899 and REFERENCIA1 = "
                                        "'213110199' and DESC1 like '%()'"))
                  .asInt(),
              0);
}

// The generated 2021 opens each short-term liability once. A 2021 kept
// before held the suppliers' restos twice: the opening row the import of the
// extra-budget balances wrote (the converter debited, the restos account
// credited, as the opening window writes it) beside the register. The
// schema step removes that row and only it, and the journal written again
// opens each liability once.
TEST_F(ViradaExercicio, AKeptYearLosesTheSecondOpeningOfItsRestos)
{
    db::Database& b = anterior_;
    const std::map<QString, Currency> esperado = aberturasEsperadas(b);
    ASSERT_TRUE(esperado.count(QStringLiteral("213110199")));
    EXPECT_EQ(texto(aberturas21(b, 2021)), texto(esperado));

    LancamentoAbertura l;
    l.codConta =
        b.value(QStringLiteral("select min(CODIGO) from TBPCONTAS where CONTABIL_PCASP = '237110200'")).asInt();
    l.chave = 610;
    l.fornecedor = b.value(QStringLiteral("select min(CPFCNPJ) from TBFORNEC")).asString();
    // A work group the window offers: one of an autarchy's órgãos.
    l.grupo =
        b.value(QStringLiteral("select first 1 GRUPO_CONT from TBORGAO where AUTARQUIA = 'S' order by CODIGO")).asInt();
    l.valor = esperado.at(QStringLiteral("213110199"));
    l.historico = historicoAbertura(2021);
    l.atributoDeb = QStringLiteral("P");
    OperadorCaixa op;
    op.competencia = QStringLiteral("012021");
    op.cpf = QStringLiteral("12345678909");
    op.nome = QStringLiteral("OPERADOR");
    op.hoje = QDate(2021, 1, 4);
    const int dobrada = gravarLancamentoAbertura(b, l, op, 2021, QStringLiteral("2"));
    const QStringList outras = linhasConsulta(
        b, QStringLiteral("select CODIGO, VALOR from TBCAIXA where CODIGO <> %1 order by 1").arg(dobrada));

    b.execute(QStringLiteral("update TBNOTAS set CONTROLEVERSAO = 98"));
    {
        ScriptedInteraction s;
        ASSERT_TRUE(AtualizarVersaoBanco(b)) << s.messages().join(u'\n').toStdString();
        ASSERT_EQ(s.messages().size(), 1);
        EXPECT_TRUE(s.messages().front().contains(QStringLiteral("Controle %1: débito %2, crédito 610, R$ %3")
                                                      .arg(dobrada)
                                                      .arg(l.codConta)
                                                      .arg(l.valor.format())))
            << s.messages().front().toStdString();
    }
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from TBCAIXA where CODIGO = %1").arg(dobrada)).asInt(), 0);
    EXPECT_EQ(linhasConsulta(b, QStringLiteral("select CODIGO, VALOR from TBCAIXA order by 1")), outras);
    const ResultadoGeracao r = gerarLancamentosContabeis(b, ModoGeracao::AteCompetencia, Competencia(12, 2021));
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    EXPECT_EQ(texto(aberturas21(b, 2021)), texto(esperado));
}

} // namespace

} // namespace tavrin::test
