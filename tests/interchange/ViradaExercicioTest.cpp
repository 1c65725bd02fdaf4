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

#include "accounting/abertura/BalancoAbertura.h"
#include "accounting/abertura/LancamentoAbertura.h"
#include "accounting/balancete/BalanceteContabil.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/PagamentoEmpenho.h"
#include "execution/RestosAPagar.h"
#include "interchange/AberturaExercicio.h"
#include "interchange/RestosAPagarAnterior.h"
#include "interchange/RotinaAnoAnterior.h"
#include "interchange/SaldosExercicioAnterior.h"
#include "registries/PlanoContas.h"
#include "treasury/LancamentoContabil.h"
#include "registries/Registry.h"
#include "registries/RegistrosOrcamento.h"
#include "shell/Bancos.h"
#include "shell/CadeiaVersao.h"
#include "shell/Sessao.h"
#include "shell/TdmAnoAnterior.h"
#include "treasury/RestosAPagarCaixa.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>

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

// The restos movements of 2021 the generated year lacks, saved in October
// as the windows save them: a processed part cancelled alone (2990005/2019,
// never moved before) and a resto liquidated in full whose processed part is
// then cancelled in part (2980004/2020, cancelled and paid in part before).
// Beside the generated ones (restos cancelled in both parts, in the
// unprocessed part only, paid in part, paid with withholdings, a payment
// reversed), every kind of movement a resto has.
void movimentarRestos2021(db::Database& banco)
{
    const ContextoTrabalho antes = ctx();
    ContextoTrabalho& c = ctx();
    c.AnoExercicio = QStringLiteral("2021");
    c.CompetenciaAtual = QStringLiteral("102021");
    c.GrupoTrabalho = 2;
    c.CpfOperador = QStringLiteral("12345678909");
    c.NomeOperador = QStringLiteral("OPERADOR");
    // Two of the saves ask "Confirmar a Gravação?"; nothing else is asked.
    ScriptedInteraction s;
    s.yes().yes();
    const std::optional<EmpenhoRP> e = lerEmpenhoRP(banco, 2980004, QStringLiteral("2020"), 2);
    ASSERT_TRUE(e.has_value());
    LiquidacaoRP l = novaLiquidacaoRP(banco, *e);
    ASSERT_EQ(l.VALOR, Currency::fromCents(129914)) << "the generated resto 2980004/2020 changed";
    l.DATA = QDate(2021, 10, 5);
    l.DATANF = QDate(2021, 10, 5);
    l.NUMERONF = QStringLiteral("4512");
    l.SERIENF = QStringLiteral("1");
    l.TIPO_NF = 1;
    l.VALOR_NF = l.VALOR;
    ASSERT_TRUE(gravarLiquidacaoRP(banco, l, *e, true)) << s.messages().join(u'\n').toStdString();
    ContextoRP rp = ContextoRP::atual();
    rp.hoje = rp.dataSessao = QDate(2021, 10, 20);
    for (const auto& [nemp, ano, centavos] : {std::tuple{2990005, "2019", 30000}, std::tuple{2980004, "2020", 15000}}) {
        CancelamentoRP k;
        k.nemp = nemp;
        k.ano = QString::fromLatin1(ano);
        k.data = QDate(2021, 10, 20);
        k.liquidado = true;
        k.valor = Currency::fromCents(centavos);
        k.historico = QStringLiteral("CANCELAMENTO DE PARTE DA DESPESA LIQUIDADA, SERVICO NAO PRESTADO NO PRAZO");
        ASSERT_TRUE(gravarCancelamento(banco, rp, k)) << s.messages().join(u'\n').toStdString();
    }
    EXPECT_EQ(s.pending(), 0u) << s.questions().join(u'\n').toStdString();
    ctx() = antes;
}

// What each resto of a register should carry processed into the next year,
// from 2021's movement tables: a resto of the years before, its processed
// part plus 2021's liquidations, less its payments net of reversals and its
// cancellations of liquidated amounts; a commitment of 2021, its
// liquidations net of their reversals less its payments net of theirs.
const char* const kProcessadoAoFim2021 = R"(
select x.CHAVE, sum(x.V) from (
  select NEMP || '/' || ANO CHAVE, coalesce(VALOR_RP_P, 0) V from TBRESTOSAPG
  union all select EMPENHO || '/' || ANO, VALOR from TBLIQUIDACAO_RP
  union all select NEMP || '/' || ANO, -VALOR from TBCANCEL_RESTOS where LIQUIDADO = 'S'
  union all select NEMP_RP || '/' || ANO_RP, iif(TPLANCAMENTO = 1, -VL_EMP, VL_EMP) from TBCAIXA
   where RD = 2 and OE = 2 and NEMP_RP is not null and TPLANCAMENTO in (1, 2)
  union all select EMPENHO || '/2021', VALOR from TBLIQUIDACAO
  union all select EMPENHO || '/2021', -VALOR from TBESTORNOLIQ
  union all select NEMP || '/2021', iif(TPLANCAMENTO = 1, -VL_EMP, VL_EMP) from TBCAIXA
   where RD = 2 and OE = 1 and NEMP is not null and TPLANCAMENTO in (1, 2)) x
 group by 1 having sum(x.V) <> 0)";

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

// The work group of the resto's organ, whose session moves it.
int grupoDoResto(db::Database& banco, int nemp, const QString& ano)
{
    return banco
        .value(QStringLiteral("select o.GRUPO_CONT from TBRESTOSAPG r join TBORGAO o on o.CODIGO = r.ORGAO where "
                              "r.NEMP = :n and r.ANO = :a"),
               {{"n", nemp}, {"a", ano}})
        .asInt();
}

// A payment of `valor` of the resto nemp/ano, in the competência of the
// session, as the payment window saves it: from the first bank account of
// its organ's work group whose fontes take the resto's, under the restos
// account of its year (else of the other years).
void pagarResto(db::Database& banco, int nemp, const QString& ano, Currency valor, const QDate& data)
{
    const int grupo = grupoDoResto(banco, nemp, ano);
    ctx().GrupoTrabalho = grupo; // the session's group, which the save checks
    const SituacaoRP s = situacaoRP(banco, nemp, ano, ctx().CompetenciaAtual, grupo);
    ASSERT_TRUE(s.encontrado) << nemp;
    PagamentoRP p;
    for (const QString& conta :
         linhasConsulta(banco, QStringLiteral("select CODIGO from TBPCONTAS where TIPOCONTA = '1' and CONTA is not "
                                              "null and GRUPO_CONTA = %1 order by CODIGO")
                                   .arg(grupo))) {
        const QStringList fontes =
            fontesPagamentoRP(banco, conta.toInt(), s.empenho.FONTE, ctx().CompetenciaAtual.mid(2).toInt(), false);
        if (!fontes.isEmpty()) {
            p.CODCONTA = conta.toInt();
            p.TPPAGO = fontes.front();
            break;
        }
    }
    ASSERT_GT(p.CODCONTA, 0) << "no bank account of group " << grupo << " takes fonte "
                             << s.empenho.FONTE.toStdString();
    p.CHAVE = banco
                  .value(QStringLiteral("select first 1 CODIGO from TBPCONTAS where EXTRAORC in (4, 5) order by "
                                        "iif(ANO_RP = :a, 0, 1), EXTRAORC, CODIGO"),
                         {{"a", ano}})
                  .asInt();
    p.NEMP_RP = nemp;
    p.ANO_RP = ano;
    p.PARCELA = s.ultimaParcela + 1;
    p.FORNECEDOR = s.empenho.FORNECEDOR;
    p.DOC = docPagamentoRP(nemp, ano, p.PARCELA);
    p.HISTORICO = historicoPagamentoRP(nemp, ano);
    p.DOC_DEBAUT = QStringLiteral("123");
    p.DATAMOV = data;
    p.VL_EMP = p.VALOR = valor;
    ScriptedInteraction ui;
    ASSERT_TRUE(validarPagamentoRP(banco, p, s, true)) << ui.messages().join(u'\n').toStdString();
    ASSERT_TRUE(gravarPagamentoRP(banco, p).has_value()) << ui.messages().join(u'\n').toStdString();
}

// A liquidation of `valor` of the resto nemp/ano as its window saves it.
void liquidarResto(db::Database& banco, int nemp, const QString& ano, Currency valor, const QDate& data)
{
    const int grupo = grupoDoResto(banco, nemp, ano);
    const std::optional<EmpenhoRP> e = lerEmpenhoRP(banco, nemp, ano, grupo);
    ASSERT_TRUE(e.has_value()) << nemp;
    LiquidacaoRP l = novaLiquidacaoRP(banco, *e);
    l.VALOR = valor;
    l.DATA = l.DATANF = data;
    l.NUMERONF = QStringLiteral("7781");
    l.SERIENF = QStringLiteral("1");
    l.TIPO_NF = 1;
    l.VALOR_NF = l.VALOR;
    ScriptedInteraction ui;
    ui.yes();
    ASSERT_TRUE(gravarLiquidacaoRP(banco, l, *e, true)) << ui.messages().join(u'\n').toStdString();
}

// A cancellation of `valor` of the processed part (`liquidado`) or the
// other of the resto nemp/ano, as its window saves it.
void cancelarResto(db::Database& banco, int nemp, const QString& ano, Currency valor, bool liquidado, const QDate& data)
{
    ContextoRP rp = ContextoRP::atual();
    rp.hoje = rp.dataSessao = data;
    CancelamentoRP k;
    k.nemp = nemp;
    k.ano = ano;
    k.data = data;
    k.liquidado = liquidado;
    k.valor = valor;
    k.historico = QStringLiteral("CANCELAMENTO DE PARTE DO RESTO A PAGAR, OBRIGACAO RECONHECIDA EM EXCESSO NO ANO");
    ScriptedInteraction ui;
    ui.yes();
    ASSERT_TRUE(gravarCancelamento(banco, rp, k).has_value()) << ui.messages().join(u'\n').toStdString();
}

// What each resto of 2021's register and commitment of 2021 leaves open at
// 2021's close, from 2021's movement tables: the register's balance less
// 2021's cancellations and payments net of reversals; a commitment, its
// value less its annulments and payments net of reversals.
const char* const kAbertoAoFim2021 = R"(
select x.CHAVE, sum(x.V) from (
  select NEMP || '/' || ANO CHAVE, VALOR_EMP - coalesce(VALOR_CANC_ANT, 0) - coalesce(VALOR_PG_ANT, 0) V
    from TBRESTOSAPG
  union all select NEMP || '/' || ANO, -VALOR from TBCANCEL_RESTOS
  union all select NEMP_RP || '/' || ANO_RP, iif(TPLANCAMENTO = 1, -VL_EMP, VL_EMP) from TBCAIXA
   where RD = 2 and OE = 2 and NEMP_RP is not null and TPLANCAMENTO in (1, 2)
  union all select NEMP || '/2021', VALOR from TBEMPENHO
  union all select EMPENHO || '/2021', -VALOR from TBESTORNOEMP
  union all select NEMP || '/2021', iif(TPLANCAMENTO = 1, -VL_EMP, VL_EMP) from TBCAIXA
   where RD = 2 and OE = 1 and NEMP is not null and TPLANCAMENTO in (1, 2)) x
 group by 1 having sum(x.V) > 0)";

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
    // restos account of 2020), on `passivo` when given, as "Incluir" does.
    int registrarContaRestos2021(int modelo, const QString& descricao, const QString& passivo = {})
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
        if (!passivo.isEmpty())
            g.conta.CONTABIL_PCASP = passivo;
        ScriptedInteraction s;
        s.yes();
        EXPECT_TRUE(gravarConta(BancoAno(), g)) << s.messages().join(u'\n').toStdString();
        return g.conta.CODIGO;
    }

    // The README's chart of the new year: the restos of 2021 on accounts of
    // their own (the suppliers', the payroll's and the own pension scheme's
    // contributions), the restos accounts of 2020 made "Restos a Pagar -
    // Outros Exercícios", which also keep the older restos. The new codes.
    // `contribuicoes` false leaves the contributions' restos without one.
    std::pair<int, int> prepararPlano2022(bool contribuicoes = true)
    {
        const int fornecedores = registrarContaRestos2021(610, QStringLiteral("RESTOS A PAGAR 2021 - FORNECEDORES"));
        const int pessoal = registrarContaRestos2021(611, QStringLiteral("RESTOS A PAGAR 2021 - PESSOAL"));
        if (contribuicoes)
            EXPECT_GT(registrarContaRestos2021(611, QStringLiteral("RESTOS A PAGAR 2021 - CONTRIB. RPPS"),
                                               QStringLiteral("211420100")),
                      0);
        for (const int codigo : {610, 611}) {
            const std::optional<ContaPlano> c = lerConta(BancoAno(), codigo);
            EXPECT_TRUE(c.has_value());
            if (!c)
                continue;
            GravacaoConta g{ModoConta::Alteracao, *c, fontesDaConta(BancoAno(), codigo), std::nullopt};
            g.conta.EXTRAORC = 5;
            ScriptedInteraction s;
            s.yes();
            EXPECT_TRUE(gravarConta(BancoAno(), g)) << s.messages().join(u'\n').toStdString();
        }
        return {fornecedores, pessoal};
    }

    DadosImportacao dados() const
    {
        DadosImportacao d = DadosImportacao::atual();
        d.hoje = QDate(2022, 1, 10);
        return d;
    }

    // The imports of the new year, in the README's order (with the
    // non-current balances when `naoCirculante`), then the journal.
    void virarAno(bool naoCirculante = false)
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
            if (naoCirculante)
                ASSERT_TRUE(importarSaldosNaoCirculante(anterior_,
                                                        TdmAnoAnterior().cdsGrupoLCAtivoNaoCirculante.commandText(),
                                                        BancoAno(), *conversor, dados()))
                    << s.messages().join(u'\n').toStdString();
        }
        {
            ParametrosAnoAnterior p = ParametrosAnoAnterior::atual();
            p.backup = [](const QString&) { return ResultadoBackup::Realizado; };
            ScriptedInteraction s;
            // Start; in January, delete the year's restos payments (none yet): yes, and sure.
            s.yes().yes().yes();
            importarRestosAPagarComMensagens(BancoAno(), *TdmAnoAnterior::criar(), p);
            mensagensRestos_ = s.messages();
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
    QStringList mensagensRestos_; // what "Restos a Pagar - 2021" showed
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
    const auto [fornecedores, pessoal] = prepararPlano2022();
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
    EXPECT_EQ(textoValores(aberturas21(BancoAno(), 2022)), textoValores(esperado));

    // Every opening line of a short-term liability names its account; the
    // restos of each year the restos account of their year on it.
    EXPECT_EQ(linhasConsulta(BancoAno(), QStringLiteral("select CONTABIL, HISTORICO from TBLANCONTABIL where MMAA = "
                                                        "'002022' and CONTABIL starting with '21' and "
                                                        "coalesce(PCONTAS_EXTRA, 0) not in (select CODIGO from "
                                                        "TBPCONTAS)"))
                  .join(u'\n')
                  .toStdString(),
              "");
    // The generated 2021 keeps the suppliers' restos of 2019 on an account of that year.
    const int fornecedores2019 =
        anterior_
            .value(
                QStringLiteral("select CODIGO from TBPCONTAS where ANO_RP = '2019' and CONTABIL_PCASP = '213110199'"))
            .asInt();
    ASSERT_GT(fornecedores2019, 0);
    const std::map<QString, int> contaDoAno = {{QStringLiteral("213110199/2021"), fornecedores},
                                               {QStringLiteral("211110101/2021"), pessoal},
                                               {QStringLiteral("213110199/2020"), 610},
                                               {QStringLiteral("211110101/2020"), 611},
                                               {QStringLiteral("213110199/2019"), fornecedores2019}};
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
    for (const int conta : {610, fornecedores2019, fornecedores})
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

// The trial balance of the new year's January: the accumulated results open
// with a deficit (2021 leaves restos and extra-budget liabilities beyond the
// cash; its other assets are not brought in), and receivables of previous
// exercises recognised in January (an adjustment keyed as a manual entry,
// larger than the deficit) turn it into a surplus. Class 2 (liabilities and
// net equity) equals class 1 (assets) at the opening and at the close of
// the month.
TEST_F(ViradaExercicio, TheNewYearsTrialBalanceHasClassTwoEqualToClassOneWithASurplusAndADeficit)
{
    prepararPlano2022();
    virarAno();
    auto resultado = [] {
        return BancoAno()
            .value(QStringLiteral("select sum(iif(DC = 2, VALOR, -VALOR)) from TBLANCONTABIL where CONTABIL starting "
                                  "with '237'"))
            .asCurrency();
    };
    const Currency deficit = resultado();
    ASSERT_LT(deficit, Currency()) << "the new year opens with no deficit";
    const Currency superavit = Currency::fromCents(10000000);

    LancamentoContabil l;
    l.codConta = BancoAno()
                     .value(QStringLiteral("select min(CODIGO) from TBPCONTAS where CONTABIL_PCASP = '121150400' and "
                                           "TIPOCONTA <> '1'"))
                     .asInt();
    ASSERT_GT(l.codConta, 0) << "the chart has no account of the tax receivables";
    l.chave = conversorProposto(BancoAno()).toInt();
    // A work group the window offers: one of an autarchy's órgãos.
    l.grupo = BancoAno()
                  .value(QStringLiteral("select first 1 GRUPO_CONT from TBORGAO where AUTARQUIA = 'S' order by CODIGO"))
                  .asInt();
    l.fornecedor = BancoAno().value(QStringLiteral("select min(CPFCNPJ) from TBFORNEC")).asString().trimmed();
    l.dataMov = QDate(2022, 1, 31);
    l.valor = superavit - deficit;
    l.historico = QStringLiteral("AJUSTE DE EXERCICIOS ANTERIORES - DIVIDA ATIVA DE 2020 E 2021 NAO INSCRITA");
    const OperadorCaixa op{QStringLiteral("012022"), QString::number(kVersaoReceitaPadrao),
                           QStringLiteral("12345678909"), QStringLiteral("OPERADOR"), QDate(2022, 1, 31)};
    {
        ScriptedInteraction s;
        try {
            gravarLancamentoContabil(BancoAno(), l, op, QStringLiteral("2"));
        } catch (const std::exception& e) {
            FAIL() << e.what() << " " << s.messages().join(u'\n').toStdString();
        }
    }
    const ResultadoGeracao r = gerarLancamentosContabeis(BancoAno(), ModoGeracao::AteCompetencia, Competencia(1, 2022));
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    ASSERT_EQ(resultado(), superavit);

    const Competencia janeiro(1, 2022);
    GerarBalanceteContabilExercicio(BancoAno(), janeiro, ctx().CpfOperador);
    GerarBalanceteContabilConsolidado(BancoAno(), kRelatorioBalancete, janeiro,
                                      linhasConsulta(BancoAno(), QStringLiteral("select distinct UND_GESTORA from "
                                                                                "TBORGAO")),
                                      ctx().CpfOperador);
    // Opening (VALOR01) and closing (VALOR06) of a synthetic row; none when it has no row.
    auto saldos = [](const char* conta) -> std::optional<std::pair<Currency, Currency>> {
        db::Query q(BancoAno());
        q.setSql(QStringLiteral("select VALOR01, VALOR06 from TBREL_CONTABIL where RELATORIO = 899 and REFERENCIA1 = "
                                ":c and NIVEL < 9"));
        q.bind(QStringLiteral("c"), QString::fromLatin1(conta));
        q.open();
        if (q.eof())
            return std::nullopt;
        return std::pair{q.field(0).asCurrency(), q.field(1).asCurrency()};
    };
    // No result account moves in January: the two classes stand alone.
    EXPECT_FALSE(saldos("300000000"));
    EXPECT_FALSE(saldos("400000000"));
    const auto ativo = saldos("100000000");
    ASSERT_TRUE(ativo);
    EXPECT_EQ(saldos("200000000"), ativo);
    EXPECT_EQ(saldos("237000000"), (std::pair{deficit, superavit}));
}

// The opening balance sheet of the turned year, first with the deficit 2021
// leaves, then with a surplus: receivables of previous exercises brought in
// by an opening entry against the converter. Its two totals meet, and the
// accumulated results print signed as month 00 holds them.
TEST_F(ViradaExercicio, TheOpeningSheetsTotalsMeetWithADeficitAndASurplus)
{
    prepararPlano2022();
    virarAno();
    // Credits less debits of month 00 under a prefix.
    auto credor = [](const char* prefixo) {
        return BancoAno()
            .value(QStringLiteral("select sum(iif(DC = 2, VALOR, -VALOR)) from TBLANCONTABIL where MMAA = '002022' "
                                  "and CONTABIL starting with '%1'")
                       .arg(QLatin1String(prefixo)))
            .asCurrency();
    };
    QString lista;
    for (const QString& u : linhasConsulta(BancoAno(), QStringLiteral("select UND_GESTORA from TBEMPRESA")))
        lista += (lista.isEmpty() ? QStringLiteral(" '") : QStringLiteral(" , '")) + u + QStringLiteral("' ");
    // The printed value of each row named by REFERENCIA1 (its first row).
    auto balanco = [&lista] {
        ParametrosBalancoAbertura p;
        p.ano = 2022;
        p.competencia = QStringLiteral("012022");
        p.lista = lista;
        p.operador = ctx().CpfOperador;
        BancoAno().atomically([&](db::Transaction& t) { GerarBalancoAbertura(BancoAno(), t, p); });
        std::map<QString, Currency> v;
        db::Query q(BancoAno());
        q.setSql(QStringLiteral("select REFERENCIA1, VALOR02 from TBREL_CONTABIL where RELATORIO = 0 and REFERENCIA1 "
                                "is not null order by SEQUENCIA"));
        q.open();
        for (; !q.eof(); q.next())
            v.try_emplace(q.field(0).asString().trimmed(), q.field(1).asCurrency());
        return v;
    };
    auto conferir = [&](const Currency& resultado, const char* caso) {
        const std::map<QString, Currency> v = balanco();
        EXPECT_EQ(v.at(QStringLiteral("TOTAL_AT")), -credor("1")) << caso;
        EXPECT_EQ(v.at(QStringLiteral("TOTAL_PA")), v.at(QStringLiteral("TOTAL_AT"))) << caso;
        EXPECT_EQ(v.at(QStringLiteral("TOTAL_PAPL")), credor("23")) << caso;
        EXPECT_EQ(v.at(QStringLiteral("237")), resultado) << caso;
    };
    const Currency deficit = credor("237");
    ASSERT_LT(deficit, Currency()) << "the new year opens with no deficit";
    conferir(deficit, "deficit");

    const Currency superavit = Currency::fromCents(10000000);
    LancamentoAbertura l;
    l.codConta = BancoAno()
                     .value(QStringLiteral("select min(CODIGO) from TBPCONTAS where CONTABIL_PCASP = '121150400' and "
                                           "TIPOCONTA <> '1'"))
                     .asInt();
    ASSERT_GT(l.codConta, 0) << "the chart has no account of the tax receivables";
    l.chave = conversorProposto(BancoAno()).toInt();
    l.grupo = BancoAno().value(QStringLiteral("select min(GRUPO_CONT) from TBORGAO")).asInt();
    l.fornecedor = BancoAno().value(QStringLiteral("select min(CPFCNPJ) from TBFORNEC")).asString().trimmed();
    l.valor = superavit - deficit;
    l.historico = historicoAbertura(2022) + QStringLiteral(" - DIVIDA ATIVA DE 2020 E 2021");
    const OperadorCaixa op{QStringLiteral("012022"), QString::number(kVersaoReceitaPadrao),
                           QStringLiteral("12345678909"), QStringLiteral("OPERADOR"), QDate(2022, 1, 10)};
    {
        ScriptedInteraction s;
        try {
            gravarLancamentoAbertura(BancoAno(), l, op, 2022, ctx().VersaoFonte);
        } catch (const std::exception& e) {
            FAIL() << e.what() << " " << s.messages().join(u'\n').toStdString();
        }
    }
    const ResultadoGeracao r = gerarLancamentosContabeis(BancoAno(), ModoGeracao::AteCompetencia, Competencia(1, 2022));
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    ASSERT_EQ(credor("237"), superavit);
    conferir(superavit, "surplus");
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
    EXPECT_EQ(textoValores(aberturas21(b, 2021)), textoValores(esperado));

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
    // The reference scripts of the later steps, beside the program as an installation has them.
    const QDir referencia(sourceDir() + QStringLiteral("/sql/referencia"));
    for (const QString& nome : referencia.entryList({QStringLiteral("*.sql")}, QDir::Files))
        QFile::copy(referencia.filePath(nome), pasta_->path() + nome);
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
    EXPECT_EQ(textoValores(aberturas21(b, 2021)), textoValores(esperado));
}

// The README's turn, the non-current balances imported too, with every kind
// of movement a resto of 2019 and 2020 has in 2021: each account of classes
// 1 and 2 of 2022's month 00 is its 2021 closing, by PCASP account and
// managing unit (the net equity as a whole) and by the entity's account,
// and each resto carries into 2022 the processed part
// 2021's movements leave it. Restos open under the restos accounts of 2022's
// chart, which 2021's did not have, so their entity accounts differ.
TEST_F(ViradaExercicio, TheNewYearOpensAtTheOldYearsClosingAccountByAccount)
{
    movimentarRestos2021(anterior_);
    {
        const ContextoTrabalho antes = ctx();
        ctx().AnoExercicio = QStringLiteral("2021");
        ctx().CompetenciaAtual = QStringLiteral("122021");
        const ResultadoGeracao r =
            gerarLancamentosContabeis(anterior_, ModoGeracao::AteCompetencia, Competencia(12, 2021));
        ctx() = antes;
        ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    }
    prepararPlano2022(false);
    // The operator logs in to the city hall's group, the second of the
    // groups the login lists (one per organ of "Grupo Distinto" = "Sim").
    {
        ScriptedInteraction s;
        ASSERT_EQ(BancoAno()
                      .value(QStringLiteral("select count(distinct GRUPO_CONT) from TBORGAO where AUTARQUIA = 'S' "
                                            "and GRUPO_CONT < 2"))
                      .asInt(),
                  1);
        s.choose(1);
        ASSERT_TRUE(CarregarGrupoTrabalho(BancoAno()));
        ASSERT_EQ(ctx().GrupoTrabalho, 2);
        ASSERT_EQ(s.pending(), 0u);
    }
    // The city hall keeps its órgãos in its one work group ("Grupo Distinto"
    // = "Não" on each, as saved in the órgãos' window): its non-current
    // balances open all the same.
    for (const QString& codigo : linhasConsulta(BancoAno(), QStringLiteral("select CODIGO from TBORGAO where "
                                                                           "UND_GESTORA = '201001' and AUTARQUIA = "
                                                                           "'S'"))) {
        Registry r(registroOrgao());
        r.abrir();
        ASSERT_TRUE(r.localizar(codigo));
        ASSERT_TRUE(r.alterar());
        r.definir("AUTARQUIA", "N");
        ScriptedInteraction s;
        s.yes();
        ASSERT_TRUE(r.gravar()) << s.messages().join(u'\n').toStdString();
    }
    ASSERT_EQ(BancoAno()
                  .value(QStringLiteral("select count(*) from TBORGAO where UND_GESTORA = '201001' and AUTARQUIA = "
                                        "'S'"))
                  .asInt(),
              0);
    virarAno(true);
    // The contributions' restos of 2021 have no account: the import names
    // them, and they open on their liability under no other account.
    ASSERT_GE(mensagensRestos_.size(), 2);
    EXPECT_TRUE(mensagensRestos_.at(mensagensRestos_.size() - 2)
                    .endsWith(QStringLiteral("Contábeis.\n211420100 - Restos a Pagar de 2021")))
        << mensagensRestos_.join(u'\n').toStdString();
    EXPECT_EQ(linhasConsulta(BancoAno(), QStringLiteral("select distinct coalesce(PCONTAS_EXTRA, 0) from "
                                                        "TBLANCONTABIL where MMAA = '002022' and CONTABIL = "
                                                        "'211420100'")),
              QStringList{QStringLiteral("0")});

    // Every account of classes 1 and 2 by managing unit, the non-current
    // ones and the consolidated debt's among them. The net equity (23) takes
    // the other side of every opening, on the converter's managing unit, so
    // it matches only as a whole: 2021's, its result closed into it, is
    // 2022's month 00.
    const QString porUnidade = QStringLiteral("CONTABIL || ' ' || UND_GESTORA");
    const QString foraPl = QStringLiteral("CONTABIL not starting with '23'");
    const std::map<QString, Currency> fechamento = saldosClasses12(anterior_, porUnidade, foraPl);
    // Non-current assets of the city hall, whose órgãos share its work group.
    ASSERT_TRUE(std::any_of(fechamento.begin(), fechamento.end(), [](const auto& s) {
        return s.first.startsWith(QStringLiteral("12")) && s.first.endsWith(QStringLiteral(" 201001"));
    }));
    EXPECT_EQ(textoValores(saldosClasses12(BancoAno(), porUnidade, QStringLiteral("MMAA = '002022' and ") + foraPl)),
              textoValores(fechamento));
    const QString pl = QStringLiteral("CONTABIL starting with '23'");
    EXPECT_EQ(
        textoValores(saldosClasses12(BancoAno(), QStringLiteral("'23'"), QStringLiteral("MMAA = '002022' and ") + pl)),
        textoValores(saldosClasses12(anterior_, QStringLiteral("'23'"), pl)));
    // Cash and the extra-budget liabilities by the entity's account the
    // chart keeps from one year to the next: the bank account of a cash line,
    // the extra-budget account of a liability line. The restos liabilities
    // change accounts with the year; each resto is checked below.
    const QString entidade =
        QStringLiteral("CONTABIL || '/' || coalesce(iif(CONTABIL starting with '1', PCONTAS, PCONTAS_EXTRA), 0)");
    const QString caixaExtra = QStringLiteral("(CONTABIL starting with '11' or CONTABIL starting with '218')");
    EXPECT_EQ(textoValores(saldosClasses12(BancoAno(), entidade, QStringLiteral("MMAA = '002022' and ") + caixaExtra)),
              textoValores(saldosClasses12(anterior_, entidade, caixaExtra)));

    std::map<QString, Currency> esperado;
    for (const auto& [chave, processado] : valoresPorChave(anterior_, QString::fromLatin1(kProcessadoAoFim2021)))
        if (processado > Currency())
            esperado[chave] = processado;
    ASSERT_TRUE(esperado.count(QStringLiteral("2990005/2019")));
    ASSERT_TRUE(esperado.count(QStringLiteral("2980004/2020")));
    EXPECT_EQ(textoValores(valoresPorChave(BancoAno(), QStringLiteral("select NEMP || '/' || ANO, VALOR_RP_P from "
                                                                      "TBRESTOSAPG where VALOR_RP_P <> 0"))),
              textoValores(esperado));
}

// The restos import run again in June: 2022 paid, liquidated and cancelled
// restos it brought in January, and 2021 was corrected afterwards (a
// cancellation and a payment of two of them). The rows 2022 moved stay with
// their registration and their movements, their amounts from 2021 as it is
// now; every other row is written anew; and the journal written again opens
// each restos liability at the register's new balance.
TEST_F(ViradaExercicio, TheRestosImportRunAgainKeepsTheMovedRowsAndTakesTheCorrectedOldYear)
{
    prepararPlano2022();
    virarAno();
    // Three restos of the years before 2021, left processed and not in
    // 2022's register: one to pay, one to liquidate, one to cancel.
    struct Resto {
        int nemp;
        QString ano;
        Currency processado, naoProcessado;
    };
    std::vector<Resto> r;
    {
        db::Query q(BancoAno());
        q.setSql(QStringLiteral("select first 3 NEMP, ANO, VALOR_RP_P, VALOR_RP_NP from TBRESTOSAPG where ANO < "
                                "'2021' and VALOR_RP_P > 100 order by VALOR_RP_NP desc, ANO, NEMP"));
        for (q.open(); !q.eof(); q.next())
            r.push_back({q.field(0).asInt(), q.field(1).asString(), q.field(2).asCurrency(), q.field(3).asCurrency()});
    }
    ASSERT_EQ(r.size(), 3u) << "the generated 2021 leaves fewer than three processed restos of the years before";
    const Resto& liquidado = r[0]; // the one with the largest unprocessed part
    const Resto& pago = r[1];
    const Resto& cancelado = r[2];
    ASSERT_GT(liquidado.naoProcessado, Currency()) << liquidado.nemp;
    auto metade = [](Currency v) { return Currency::fromCents(v.cents() / 2); };
    auto quarto = [](Currency v) { return Currency::fromCents(v.cents() / 4); };

    ContextoTrabalho& c = ctx();
    c.TituloEstado = QStringLiteral("ESTADO DA PARAÍBA");
    c.BloquearSaldo = QStringLiteral("N");
    c.CompetenciaAtual = QStringLiteral("032022");
    pagarResto(BancoAno(), pago.nemp, pago.ano, metade(pago.processado), QDate(2022, 3, 14));
    liquidarResto(BancoAno(), liquidado.nemp, liquidado.ano, metade(liquidado.naoProcessado), QDate(2022, 3, 15));
    cancelarResto(BancoAno(), cancelado.nemp, cancelado.ano, quarto(cancelado.processado), true, QDate(2022, 3, 16));
    // 2021 corrected in its December: part of the paid one's processed part
    // cancelled, part of the liquidated one's paid.
    {
        const ContextoTrabalho antes = ctx();
        c.AnoExercicio = QStringLiteral("2021");
        c.CompetenciaAtual = QStringLiteral("122021");
        cancelarResto(anterior_, pago.nemp, pago.ano, quarto(pago.processado), true, QDate(2021, 12, 28));
        pagarResto(anterior_, liquidado.nemp, liquidado.ano, quarto(liquidado.processado), QDate(2021, 12, 29));
        ctx() = antes;
    }
    const QString movidos = QStringLiteral("((NEMP = %1 and ANO = '%2') or (NEMP = %3 and ANO = '%4') or (NEMP = %5 "
                                           "and ANO = '%6'))")
                                .arg(pago.nemp)
                                .arg(pago.ano)
                                .arg(liquidado.nemp)
                                .arg(liquidado.ano)
                                .arg(cancelado.nemp)
                                .arg(cancelado.ano);
    const QString registro = QStringLiteral(
        "select NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, DATA, FORNECEDOR, "
        "HISTORICO, TPCRED, TPMETA, TPEMPENHO, DIVIDACONSOLIDADA, DETALHE_FT, MMAA, DATACAD, OPERADOR from "
        "TBRESTOSAPG where ");
    const QStringList registroMovidos =
        linhasConsulta(BancoAno(), registro + movidos + QStringLiteral(" order by 1, 2"));
    ASSERT_EQ(registroMovidos.size(), 3);
    const QString movimentos2022 = QStringLiteral(
        "select 'P', CODIGO, NEMP_RP, ANO_RP, TPLANCAMENTO, VL_EMP from TBCAIXA where NEMP_RP is not null union all "
        "select 'L', CODIGO, EMPENHO, ANO, 0, VALOR from TBLIQUIDACAO_RP union all select 'C', NUMERO_EST, NEMP, ANO, "
        "0, VALOR from TBCANCEL_RESTOS order by 1, 2");
    const QStringList movimentos = linhasConsulta(BancoAno(), movimentos2022);
    ASSERT_GE(movimentos.size(), 3);

    // June, another operator.
    c.CompetenciaAtual = QStringLiteral("062022");
    c.CpfOperador = QStringLiteral("52998224725");
    {
        ParametrosAnoAnterior p = ParametrosAnoAnterior::atual();
        p.backup = [](const QString&) { return ResultadoBackup::Realizado; };
        ScriptedInteraction s;
        s.yes(); // start; outside January nothing else is asked
        importarRestosAPagarComMensagens(BancoAno(), *TdmAnoAnterior::criar(), p);
        ASSERT_EQ(s.messages().value(s.messages().size() - 1), kMsgRestosImportados)
            << s.messages().join(u'\n').toStdString();
        EXPECT_EQ(s.pending(), 0u);
    }

    // The moved rows keep their registration, the others are written anew.
    EXPECT_EQ(linhasConsulta(BancoAno(), registro + movidos + QStringLiteral(" order by 1, 2")), registroMovidos);
    EXPECT_EQ(
        linhasConsulta(BancoAno(), QStringLiteral("select distinct OPERADOR from TBRESTOSAPG where not ") + movidos),
        QStringList{QStringLiteral("52998224725")});
    EXPECT_EQ(linhasConsulta(BancoAno(), movimentos2022), movimentos);
    // Every row carries what 2021 leaves open and processed now.
    std::map<QString, Currency> processado, aberto;
    for (const auto& [chave, v] : valoresPorChave(anterior_, QString::fromLatin1(kProcessadoAoFim2021)))
        if (v > Currency())
            processado[chave] = v;
    aberto = valoresPorChave(anterior_, QString::fromLatin1(kAbertoAoFim2021));
    EXPECT_EQ(textoValores(valoresPorChave(BancoAno(), QStringLiteral("select NEMP || '/' || ANO, VALOR_RP_P from "
                                                                      "TBRESTOSAPG where VALOR_RP_P <> 0"))),
              textoValores(processado));
    EXPECT_EQ(textoValores(valoresPorChave(BancoAno(), QStringLiteral("select NEMP || '/' || ANO, VALOR_RP_P + "
                                                                      "VALOR_RP_NP from TBRESTOSAPG"))),
              textoValores(aberto));
    // The corrections reached the moved rows.
    EXPECT_EQ(BancoAno()
                  .value(QStringLiteral("select VALOR_RP_P from TBRESTOSAPG where NEMP = :n and ANO = :a"),
                         {{"n", pago.nemp}, {"a", pago.ano}})
                  .asCurrency(),
              pago.processado - quarto(pago.processado));

    // The journal written again opens each restos liability at the new register.
    const ResultadoGeracao g = gerarLancamentosContabeis(BancoAno(), ModoGeracao::AteCompetencia, Competencia(6, 2022));
    ASSERT_FALSE(g.falhou) << g.texto.toStdString();
    std::map<QString, Currency> esperado = valoresPorChave(BancoAno(), QString::fromLatin1(kRestosPorPassivo));
    for (const auto& [conta, credito] : valoresPorChave(anterior_, QString::fromLatin1(kCreditoExtra2021)))
        esperado[conta] += credito;
    EXPECT_EQ(textoValores(aberturas21(BancoAno(), 2022)), textoValores(esperado));
}

} // namespace

} // namespace tavrin::test
