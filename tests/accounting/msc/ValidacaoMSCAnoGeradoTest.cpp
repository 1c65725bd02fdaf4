// The MSC validation of a generated year's journal, run again and again as a
// year goes by, leaves every line as one validation of the whole journal
// would: after the rebuild, a month's file, December's, an annulment typed
// in March with March's journal rebuilt, a changed template row, and the
// outside-files page's own rebuild. The lines expected are computed here by
// SQL over the journal and the template as they stand before each run (the
// template's tags read up to the first empty one, 211110201 also under
// 211110101's while that one has lines, then the permanent and sourceless
// lines without source, and empty DC and ES as NULL); the lines a run had no
// need to touch keep their record version.
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"
#include "VerificadorMSC.h"

#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/RegistroLancamentos.h"
#include "accounting/msc/ArquivoMSC.h"
#include "accounting/msc/RegistroMSC.h"
#include "accounting/msc/ValidacaoMSC.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/AnulacaoEmpenho.h"
#include "execution/ArquivosExternos.h"
#include "execution/DotacaoEmpenho.h"
#include "execution/Empenho.h"
#include "shell/Bancos.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>

namespace tavrin::test {

namespace {

// The tags a template row keeps, as "|PO|FP|", read up to the first empty IC.
QString tagsAtePrimeiraVazia()
{
    QString caso = QStringLiteral("case");
    QString lista = QStringLiteral("'|'");
    for (int i = 1; i <= 7; ++i) {
        caso += QStringLiteral(" when coalesce(trim(t.IC%1), '') = '' then %2").arg(i).arg(lista);
        lista += QStringLiteral(" || trim(t.IC%1) || '|'").arg(i);
    }
    return caso + QStringLiteral(" else ") + lista + QStringLiteral(" end");
}

// Every line as a validation of the whole journal would leave it, by NUMERO:
// the eleven MSC columns ("-" for NULL) joined by '|'.
const QString kSqlEsperado = QStringLiteral(R"(
with t as (
  select t.CODIGO, %1 TAGS from TBTEMPLATE_MSC t
   where t.ANO = '2021' and t.VERSAO = (select max(v.VERSAO) from TBTEMPLATE_MSC v where v.ANO = '2021')),
l as (
  select l.NUMERO, l.MSC_PO, l.MSC_FP, l.MSC_DC, l.MSC_FR, l.MSC_CF, l.MSC_NR, l.MSC_ND, l.MSC_FS, l.MSC_AI,
         l.MSC_ES, l.MSC_CO,
         (select t.TAGS from t where t.CODIGO = l.CONTABIL) PROPRIAS,
         case when l.CONTABIL = '211110201' and exists (select 1 from TBLANCONTABIL o where o.CONTABIL = '211110101')
              then (select t.TAGS from t where t.CODIGO = '211110101') end SEGUIDAS
    from TBLANCONTABIL l),
m as (
  select NUMERO,
         iif(%2, MSC_PO, null) PO, iif(%3, MSC_FP, null) FP, iif(%4, MSC_DC, null) DC, iif(%5, MSC_FR, null) FR,
         iif(%6, MSC_CF, null) CF, iif(%6, MSC_CO, null) CO, iif(%7, MSC_NR, null) NR, iif(%8, MSC_ND, null) ND,
         iif(%9, MSC_FS, null) FS, iif(%10, MSC_AI, null) AI, iif(%11, MSC_ES, null) ES
    from l)
select NUMERO, PO, FP, nullif(DC, ''), case when FP = '2' or FR is null then null else FR end,
       case when FP = '2' or FR is null then null else CF end, NR, ND, FS, AI, nullif(ES, ''),
       case when FP = '2' or FR is null then null else CO end
  from m)");

// Whether the line's own template row and the one it follows both keep one of `tags`.
QString mantem(const QStringList& tags)
{
    QStringList em, emSeguidas;
    for (const QString& tag : tags) {
        em << QStringLiteral("position('|%1|' in PROPRIAS) > 0").arg(tag);
        emSeguidas << QStringLiteral("position('|%1|' in SEGUIDAS) > 0").arg(tag);
    }
    return QStringLiteral("(PROPRIAS is null or %1) and (SEGUIDAS is null or %2)")
        .arg(em.join(QStringLiteral(" or ")), emSeguidas.join(QStringLiteral(" or ")));
}

QString sqlEsperado()
{
    return kSqlEsperado
        .arg(tagsAtePrimeiraVazia(), mantem({"PO"}), mantem({"FP"}), mantem({"DC"}), mantem({"FR"}),
             mantem({"CO", "CF"}), mantem({"NR"}), mantem({"ND"}), mantem({"FS"}))
        .arg(mantem({"AI"}), mantem({"ES"}));
}

// The eleven columns, "-" for NULL, by NUMERO.
using Linhas = std::map<long long, QString>;

Linhas ler(const QString& sql)
{
    db::Query q(BancoAno());
    q.setSql(sql);
    q.open();
    Linhas r;
    for (; !q.eof(); q.next()) {
        QStringList c;
        for (int i = 1; i <= 11; ++i)
            c << (q.field(i).isNull() ? QStringLiteral("-") : q.field(i).asString());
        r[q.field(0).asInteger()] = c.join(u'|');
    }
    return r;
}

Linhas esperado()
{
    return ler(sqlEsperado());
}

Linhas atual()
{
    return ler(QStringLiteral("select NUMERO, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, "
                              "MSC_ES, MSC_CO from TBLANCONTABIL"));
}

// The column of a journal line l that the template tag `tag` (an SQL
// expression) keeps, NULL when empty.
QString itemDaTag(const QString& tag)
{
    return QStringLiteral("nullif(decode(%1, 'PO', l.MSC_PO, 'FP', l.MSC_FP, 'DC', l.MSC_DC, 'FR', l.MSC_FR, 'CO', "
                          "coalesce(l.MSC_CO, l.MSC_CF), 'CF', l.MSC_CF, 'NR', l.MSC_NR, 'ND', l.MSC_ND, 'FS', "
                          "l.MSC_FS, 'AI', l.MSC_AI, 'ES', l.MSC_ES), '')")
        .arg(tag);
}

// The account whose template row has three tags, with the most lines
// holding the item of the third, in the most months.
QString contaComItemDoIc3()
{
    return BancoAno()
        .value(QStringLiteral("select first 1 t.CODIGO from TBTEMPLATE_MSC t join TBLANCONTABIL l on l.CONTABIL = "
                              "t.CODIGO where t.ANO = '2021' and coalesce(t.IC3, '') <> '' and coalesce(t.IC4, '') = "
                              "'' and t.CODIGO <> '211110101' and %1 is not null group by t.CODIGO order by "
                              "count(distinct l.MMAA) desc, count(*) desc, t.CODIGO")
                   .arg(itemDaTag(QStringLiteral("trim(t.IC3)"))))
        .asString()
        .trimmed();
}

QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each line's record version and month, by NUMERO.
struct Versao {
    long long versao;
    QString mmaa;
    bool marcada;
};
std::map<long long, Versao> versoes()
{
    db::Query q(BancoAno());
    q.setSql(QStringLiteral("select NUMERO, RDB$RECORD_VERSION, MMAA, MSC_VALIDADO from TBLANCONTABIL"));
    q.open();
    std::map<long long, Versao> r;
    for (; !q.eof(); q.next())
        r[q.field(0).asInteger()] = {q.field(1).asInteger(), q.field(2).asString(), !q.field(3).isNull()};
    return r;
}

// The lines whose columns differ from `esperadas`, each with both texts
// (at most ten), and how many they are.
QString diferencas(const Linhas& reais, const Linhas& esperadas)
{
    QStringList d;
    int n = 0;
    for (const auto& [numero, texto] : esperadas) {
        const auto r = reais.find(numero);
        const QString real = r == reais.end() ? QStringLiteral("ausente") : r->second;
        if (real != texto && ++n <= 10)
            d << QStringLiteral("%1: %2, esperado %3").arg(numero).arg(real, texto);
    }
    if (reais.size() != esperadas.size())
        d << QStringLiteral("%1 linhas, esperadas %2").arg(reais.size()).arg(esperadas.size());
    return n ? QStringLiteral("%1 linhas diferentes; ").arg(n) + d.join(QStringLiteral("; ")) : d.join(u';');
}

// The lines `antes` had that a run rewrote, outside `podia` (a line's
// NUMERO and month).
QStringList reescritasFora(const std::map<long long, Versao>& antes,
                           const std::function<bool(long long, const Versao&)>& podia)
{
    const auto depois = versoes();
    QStringList r;
    for (const auto& [numero, v] : antes) {
        const auto d = depois.find(numero);
        if (d != depois.end() && d->second.versao != v.versao && !podia(numero, v) && r.size() < 10)
            r << QString::number(numero);
    }
    return r;
}

class ValidacaoMscAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(7);
        p.receitasFiscais = true;
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("validacao-msc.fdb"), p);
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        ctx().AnoExercicio = QStringLiteral("2021");
        BancoAno().execute(QStringLiteral("update TBEMPRESA set CODMUNICIPIO = '2507507', MSC_PO = case UND_GESTORA "
                                          "when '101001' then '20231' when '401001' then '10132' else '10131' end"));
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }

    static void reconstruir(ModoGeracao modo, const Competencia& c)
    {
        const ResultadoGeracao r = gerarLancamentosContabeis(BancoAno(), modo, c);
        ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    }

    // Runs the validation of `c` and checks every line it reads against a
    // validation of the whole journal, and every later line unchanged.
    static void validarEConferir(const Competencia& c, const char* passo)
    {
        const Linhas antes = atual(), esperadas = esperado();
        ASSERT_FALSE(esperadas.empty()) << passo;
        const auto marcasAntes = versoes();
        validarInformacoesComplementaresMSC(BancoAno(), c);
        const Linhas reais = atual();
        Linhas alcance, depois, intactas;
        const auto meses = versoes();
        for (const auto& [numero, v] : meses) {
            const bool lida = c.mes() == 12 || v.mmaa <= c.mmaaaa();
            (lida ? alcance : depois)[numero] = esperadas.at(numero);
            if (!lida)
                intactas[numero] = antes.at(numero);
            // A line the validation does not read keeps the mark it had (the
            // rebuild's, or none).
            EXPECT_EQ(v.marcada, lida || marcasAntes.at(numero).marcada)
                << passo << ": line " << numero << " of " << v.mmaa.toStdString();
        }
        Linhas reaisAlcance, reaisDepois;
        for (const auto& [numero, texto] : reais)
            (alcance.count(numero) ? reaisAlcance : reaisDepois)[numero] = texto;
        EXPECT_EQ(diferencas(reaisAlcance, alcance), QString()) << passo;
        EXPECT_EQ(diferencas(reaisDepois, intactas), QString()) << passo;
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
};

std::unique_ptr<TempProgramFolder> ValidacaoMscAnoGerado::pasta_;

// A commitment of material for the executive typed in March in the
// commitment window (the reduced code of an appropriation whose balance
// the lookup shows large enough, the fields it leaves to the operator,
// "Gravar"), then annulled in part in March in the annulment window.
void empenharEAnularEmMarco()
{
    ContextoTrabalho& w = ctx();
    w.CompetenciaAtual = QStringLiteral("032021");
    w.CpfOperador = QStringLiteral("52998224725");
    w.NomeOperador = QStringLiteral("OPERADOR");
    w.DataSessao = QStringLiteral("31/03/2021");
    w.DataEnvioTCE.clear();
    w.DataProcessamento.clear();
    w.NivelAcesso = 1;
    const Currency valor = Currency::fromCents(123456);
    db::Query dotacoes(BancoAno());
    dotacoes.setSql(QStringLiteral(
        "select d.SEQUENCIA, o.GRUPO_CONT from TBLOADESPESAS d join TBORGAO o on o.CODIGO = d.ORGAO where d.ANOLOA = "
        "'2021' and d.NDESP starting with '339030' and substring(o.UND_GESTORA from 1 for 1) not in ('1', 'C') "
        "order by d.SEQUENCIA"));
    dotacoes.open();
    ScriptedInteraction ui;
    Empenho e;
    EstadoEmpenho estado;
    for (; !dotacoes.eof(); dotacoes.next()) {
        w.GrupoTrabalho = dotacoes.field(1).asInt();
        e = Empenho{};
        e.DATA = QDate(2021, 3, 31);
        estado = EstadoEmpenho{};
        if (localizarDotacao(BancoAno(), ContextoEmpenho::atual(), e, estado, BuscaDotacao::PorCodigo,
                             dotacoes.field(0).asString())
                .saldoFicha >= valor)
            break;
    }
    ASSERT_FALSE(dotacoes.eof()) << "the generated year has no executive appropriation of 339030 with a balance";
    const Empenho modelo =
        *lerEmpenho(BancoAno(), BancoAno()
                                    .value(QStringLiteral("select first 1 NEMP from TBEMPENHO where NDESP starting "
                                                          "with '339030' order by NEMP"))
                                    .asInt());
    estado.tipoCredorFornecedor = e.TPCREDOR;
    if (e.FORNECEDOR.isEmpty())
        e.FORNECEDOR = modelo.FORNECEDOR;
    e.TPSERVICO = modelo.TPSERVICO;
    // The kind of creditor the creditor's choice sets ("Tipo de Credor* " never stands empty).
    if (e.TPCREDOR == 0)
        e.TPCREDOR = modelo.TPCREDOR;
    e.VALOR = valor;
    e.HISTORICO = QStringLiteral("MATERIAL DE CONSUMO PARA A MANUTENCAO DAS ESCOLAS ").leftJustified(120, u'X');
    if (e.SUBELEMENTO_STN.isEmpty() && !estado.listaSubelementoStnVazia)
        e.SUBELEMENTO_STN = subelementosStn(BancoAno(), e.natureza()).front();
    ui.yes();
    const std::optional<int> nemp = GravacaoEmpenho(BancoAno(), ContextoEmpenho::atual()).gravar(e, estado);
    ASSERT_TRUE(nemp) << ui.messages().join(u'|').toStdString();

    const ContextoAnulacao c = ContextoAnulacao::atual();
    AnulacaoEmpenho a;
    a.EMPENHO = *nemp;
    SaldosAnulacao saldos;
    ASSERT_TRUE(escolherEmpenhoAnulacao(BancoAno(), a, true, c, saldos)) << *nemp;
    a.DATA = QDate(2021, 3, 31);
    a.VALOR = Currency::fromCents(23456);
    ui.yes();
    ASSERT_TRUE(gravarAnulacao(BancoAno(), a, true, c)) << ui.messages().join(u'|').toStdString();
}

} // namespace

TEST_F(ValidacaoMscAnoGerado, EveryRunLeavesTheLinesItReadsAsAWholeJournalValidation)
{
    ASSERT_NO_FATAL_FAILURE(reconstruir(ModoGeracao::AteCompetencia, Competencia(12, 2021)));
    ASSERT_EQ(BancoAno().value(QStringLiteral("select count(distinct NUMERO) - count(*) from TBLANCONTABIL")).asInt(),
              0);
    // June's file reads up to June: July's lines wait for a later run.
    validarEConferir(Competencia(6, 2021), "June");
    validarEConferir(Competencia(12, 2021), "December");

    // March's entries change, and only March's journal is rebuilt: the
    // run rewrites March's lines and no other.
    const QString sqlLinhasMarco = QStringLiteral("select count(*) from TBLANCONTABIL where MMAA = '032021'");
    const int marco = BancoAno().value(sqlLinhasMarco).asInt();
    ASSERT_NO_FATAL_FAILURE(empenharEAnularEmMarco());
    ASSERT_NO_FATAL_FAILURE(reconstruir(ModoGeracao::Mes, Competencia(3, 2021)));
    ASSERT_GT(BancoAno().value(sqlLinhasMarco).asInt(), marco);
    auto antes = versoes();
    validarEConferir(Competencia(12, 2021), "annulment in March");
    EXPECT_EQ(reescritasFora(antes, [](long long numero, const Versao&) { return numero / 1000000 == 3; }),
              QStringList{});

    // A template row loses its last tag: that account's lines are brought
    // in line again, and only they. The account is one with lines holding
    // the item that tag keeps, so the change shows in them.
    const QString conta = contaComItemDoIc3();
    ASSERT_FALSE(conta.isEmpty());
    const QString sqlComOItem = QStringLiteral("select count(*) from TBLANCONTABIL l where l.CONTABIL = :c and %1 "
                                               "is not null")
                                    .arg(itemDaTag(QStringLiteral("cast(:tag as varchar(2))")));
    const QString ic3 =
        BancoAno()
            .value(QStringLiteral("select IC3 from TBTEMPLATE_MSC where ANO = '2021' and CODIGO = :c"), {{"c", conta}})
            .asString();
    ASSERT_GT(BancoAno().value(sqlComOItem, {{"c", conta}, {"tag", ic3.trimmed()}}).asInt(), 0);
    BancoAno().execute(QStringLiteral("update TBTEMPLATE_MSC set IC3 = null where ANO = '2021' and CODIGO = :c"),
                       {{"c", conta}});
    antes = versoes();
    const auto daConta = [&](long long numero, const Versao&) {
        return BancoAno()
                   .value(QStringLiteral("select CONTABIL from TBLANCONTABIL where NUMERO = :n"), {{"n", numero}})
                   .asString() == conta;
    };
    validarEConferir(Competencia(12, 2021), "template row changed");
    EXPECT_EQ(reescritasFora(antes, daConta), QStringList{}) << conta.toStdString();
    // The row's change reached its lines: none keeps the item it dropped.
    EXPECT_EQ(BancoAno().value(sqlComOItem, {{"c", conta}, {"tag", ic3.trimmed()}}).asInt(), 0)
        << conta.toStdString() << " " << ic3.toStdString();
    BancoAno().execute(QStringLiteral("update TBTEMPLATE_MSC set IC3 = :ic3 where ANO = '2021' and CODIGO = :c"),
                       {{"ic3", ic3}, {"c", conta}});

    // The outside-files page's rebuild writes the lines already in line:
    // the same lines as the rebuild followed by a validation, and the
    // validation after it rewrites only 211110201's.
    ASSERT_NO_FATAL_FAILURE(reconstruir(ModoGeracao::AteCompetencia, Competencia(12, 2021)));
    const Linhas esperadas = esperado();
    const ResultadoGeracao r = gerarLancamentosValidadosMSC(BancoAno(), Competencia(12, 2021));
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    antes = versoes();
    validarInformacoesComplementaresMSC(BancoAno(), Competencia(12, 2021));
    EXPECT_EQ(diferencas(atual(), esperadas), QString());
    EXPECT_EQ(BancoAno().value(QStringLiteral("select count(*) from TBLANCONTABIL where MSC_VALIDADO is null")).asInt(),
              0);
    const auto de211110201 = [](long long numero, const Versao&) {
        return BancoAno()
                   .value(QStringLiteral("select CONTABIL from TBLANCONTABIL where NUMERO = :n"), {{"n", numero}})
                   .asString() == u"211110201";
    };
    EXPECT_EQ(reescritasFora(antes, de211110201), QStringList{});
}

// December's file made on the outside-files page with "S" to its rebuild:
// the journal the page leaves is the rebuilt one as a validation of the
// whole journal leaves it, every line marked and written once, and the file
// follows the layout.
TEST_F(ValidacaoMscAnoGerado, ThePagesRebuildAndFileLeaveTheJournalInLine)
{
    ASSERT_NO_FATAL_FAILURE(reconstruir(ModoGeracao::AteCompetencia, Competencia(12, 2021)));
    const Linhas esperadas = esperado();
    ctx().CompetenciaAtual = QStringLiteral("122021");
    ctx().TerminalService = false;
    BancoAno().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
    registrarLancamentosContabeis(BancoAno());
    registrarArquivosMSC(BancoAno());
    QTemporaryDir saida;
    ScriptedInteraction ui;
    ui.type("1").type("S");
    const bool escrito = ArquivosExternos(BancoAno(), ContextoRotinas::atual(), saida.path()).gerarMscCsv();
    escritoresContabeis() = {};
    ASSERT_TRUE(escrito) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(ui.messages().last(), kMsgMscConcluida);
    EXPECT_EQ(diferencas(atual(), esperadas), QString());
    EXPECT_EQ(BancoAno().value(QStringLiteral("select count(*) from TBLANCONTABIL where MSC_VALIDADO is null")).asInt(),
              0);
    EXPECT_EQ(verificarArquivoMSC(saida.filePath(QStringLiteral("SiconfiMSC_122021.csv"))), QStringList{});
    // Written once, by the rebuild, before the journal lock was given back:
    // the validation after it rewrote none but 211110201's.
    EXPECT_LT(BancoAno()
                  .value(QStringLiteral("select max(RDB$RECORD_VERSION) from TBLANCONTABIL where CONTABIL <> "
                                        "'211110201'"))
                  .asInteger(),
              BancoAno().value(QStringLiteral("select RDB$RECORD_VERSION from TBNOTAS")).asInteger());
}

// December's file made on the outside-files page with "N" right after an
// ordinary rebuild (the trial balance's, the monthly package's) is the one
// made with "S" to the page's own: every rebuild writes its lines already as
// a validation of the whole journal leaves them (this test's SQL), each
// marked, so the validation after it finds no line to rewrite.
TEST_F(ValidacaoMscAnoGerado, AfterAnOrdinaryRebuildTheFileWithNIsTheOneWithS)
{
    const Competencia dezembro(12, 2021);
    ASSERT_NO_FATAL_FAILURE(reconstruir(ModoGeracao::AteCompetencia, dezembro));
    EXPECT_EQ(diferencas(atual(), esperado()), QString());
    EXPECT_EQ(BancoAno().value(QStringLiteral("select count(*) from TBLANCONTABIL where MSC_VALIDADO is null")).asInt(),
              0);
    EXPECT_EQ(validarInformacoesComplementaresMSC(BancoAno(), dezembro), 0);

    ctx().CompetenciaAtual = dezembro.mmaaaa();
    ctx().TerminalService = false;
    BancoAno().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
    registrarLancamentosContabeis(BancoAno());
    registrarArquivosMSC(BancoAno());
    const auto pagina = [](const QString& resposta, const QTemporaryDir& pasta) {
        ScriptedInteraction ui;
        ui.type("1").type(resposta);
        EXPECT_TRUE(ArquivosExternos(BancoAno(), ContextoRotinas::atual(), pasta.path()).gerarMscCsv())
            << resposta.toStdString() << ": " << ui.messages().join(u'|').toStdString();
        return conteudo(pasta.filePath(QStringLiteral("SiconfiMSC_122021.csv")));
    };
    ASSERT_NO_FATAL_FAILURE(reconstruir(ModoGeracao::AteCompetencia, dezembro));
    QTemporaryDir comN, comS;
    const QByteArray arquivoN = pagina(QStringLiteral("N"), comN);
    const QByteArray arquivoS = pagina(QStringLiteral("S"), comS);
    escritoresContabeis() = {};
    EXPECT_GT(arquivoN.count('\n'), 100);
    EXPECT_TRUE(arquivoN == arquivoS);
}

// The old line versions a read of the whole journal had to clear (deleted
// lines expunged, replaced versions purged), from this connection's counts:
// what a rebuild or a validation left for the next reader.
long long versoesLimpasPelaLeitura()
{
    const QString contagem = QStringLiteral(
        "select s.MON$RECORD_PURGES + s.MON$RECORD_EXPUNGES from MON$ATTACHMENTS a join MON$RECORD_STATS s on "
        "s.MON$STAT_ID = a.MON$STAT_ID where a.MON$ATTACHMENT_ID = current_connection");
    const long long antes = BancoAno().value(contagem).asInteger();
    BancoAno().value(QStringLiteral("select count(*) from TBLANCONTABIL where VALOR >= 0"));
    return BancoAno().value(contagem).asInteger() - antes;
}

// A rebuild over a written journal (it deletes every line) and a validation
// after a rebuild made elsewhere (it rewrites every line) clear the old
// versions they leave before they return: the MSC file, or any report, read
// right after them finds nothing to clear.
TEST_F(ValidacaoMscAnoGerado, ARebuildAndAValidationLeaveNoOldLineForTheNextReader)
{
    const Competencia dezembro(12, 2021);
    ASSERT_NO_FATAL_FAILURE(reconstruir(ModoGeracao::AteCompetencia, dezembro));
    const long long escritas = BancoAno().value(QStringLiteral("select count(*) from TBLANCONTABIL")).asInteger();
    ASSERT_GT(escritas, 0);

    struct Caso {
        const char* passo;
        std::function<long long()> rodar; // the lines the run deleted or rewrote
    };
    const Caso casos[] = {
        {"rebuild over a written journal",
         [&] {
             const ResultadoGeracao r = gerarLancamentosContabeis(BancoAno(), ModoGeracao::AteCompetencia, dezembro);
             EXPECT_FALSE(r.falhou) << r.texto.toStdString();
             EXPECT_EQ(r.linhas, escritas);
             return escritas;
         }},
        {"validation of December after every line lost its mark",
         [&] {
             BancoAno().execute(QStringLiteral("update TBLANCONTABIL set MSC_VALIDADO = null"));
             versoesLimpasPelaLeitura();
             return (long long)validarInformacoesComplementaresMSC(BancoAno(), dezembro);
         }},
        {"the page's rebuild over a validated journal",
         [&] {
             const ResultadoGeracao r = gerarLancamentosValidadosMSC(BancoAno(), dezembro);
             EXPECT_FALSE(r.falhou) << r.texto.toStdString();
             return escritas;
         }},
    };
    for (const Caso& c : casos) {
        ASSERT_GT(c.rodar(), escritas / 2) << c.passo;
        EXPECT_EQ(versoesLimpasPelaLeitura(), 0) << c.passo;
    }
}

// The thirteen files of a generated year made on the outside-files page in
// order, January to the closing one, with "N" to its rebuild after the
// journal was rebuilt elsewhere: each run brings in line only the lines its
// file reads. Each file is the one written from the same journal brought in
// line in one go by this test's own SQL (a validation of the whole journal),
// byte for byte.
class ArquivosMscAnoGerado : public ::testing::TestWithParam<std::uint64_t> {
protected:
    void SetUp() override
    {
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(GetParam());
        p.receitasFiscais = true;
        abrirAnoGerado(BancoAno(), pasta.path() + QStringLiteral("arquivos-msc.fdb"), p);
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        ctx().AnoExercicio = QStringLiteral("2021");
        ctx().TerminalService = false;
        BancoAno().execute(QStringLiteral("update TBEMPRESA set CODMUNICIPIO = '2507507', MSC_PO = case UND_GESTORA "
                                          "when '101001' then '20231' when '401001' then '10132' else '10131' end"));
    }
    void TearDown() override
    {
        escritoresContabeis() = {};
        BancoAno().disconnect();
    }

    TempProgramFolder pasta;
};

TEST_P(ArquivosMscAnoGerado, EachFileInOrderIsTheOneAWholeJournalValidationGives)
{
    const ResultadoGeracao r1 =
        gerarLancamentosContabeis(BancoAno(), ModoGeracao::AteCompetencia, Competencia(12, 2021));
    ASSERT_FALSE(r1.falhou) << r1.texto.toStdString();
    const auto nome = [](int mes, bool encerramento) {
        return (encerramento ? QStringLiteral("SiconfiMSC_Encerramento_") : QStringLiteral("SiconfiMSC_")) +
               Competencia(mes, 2021).mmaaaa() + QStringLiteral(".csv");
    };
    QTemporaryDir esperados, pagina;
    ASSERT_GT(BancoAno().execute(QStringLiteral("merge into TBLANCONTABIL d using (select * from (%1) x (NUMERO, PO, "
                                                "FP, DC, FR, CF, NR, ND, FS, AI, ES, CO)) e on d.NUMERO = e.NUMERO "
                                                "when matched then update set MSC_PO = e.PO, MSC_FP = e.FP, MSC_DC = "
                                                "e.DC, MSC_FR = e.FR, MSC_CF = e.CF, MSC_NR = e.NR, MSC_ND = e.ND, "
                                                "MSC_FS = e.FS, MSC_AI = e.AI, MSC_ES = e.ES, MSC_CO = e.CO")
                                     .arg(sqlEsperado())),
              0);
    const QStringList poderes = {"10131", "10132", "20231"};
    for (int mes = 1; mes <= 12; ++mes)
        gerarMscCsv(BancoAno(), esperados.filePath(nome(mes, false)), poderes, TipoMSC::Mensal, Competencia(mes, 2021));
    gerarMscCsv(BancoAno(), esperados.filePath(nome(12, true)), poderes, TipoMSC::Encerramento, Competencia(12, 2021));

    const ResultadoGeracao r2 =
        gerarLancamentosContabeis(BancoAno(), ModoGeracao::AteCompetencia, Competencia(12, 2021));
    ASSERT_FALSE(r2.falhou) << r2.texto.toStdString();
    BancoAno().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
    registrarLancamentosContabeis(BancoAno());
    registrarArquivosMSC(BancoAno());
    for (int mes = 1; mes <= 13; ++mes) {
        const bool encerramento = mes == 13;
        const int m = encerramento ? 12 : mes;
        ctx().CompetenciaAtual = Competencia(m, 2021).mmaaaa();
        ScriptedInteraction ui;
        if (m == 12)
            ui.type(encerramento ? "2" : "1");
        ui.type("N");
        ASSERT_TRUE(ArquivosExternos(BancoAno(), ContextoRotinas::atual(), pagina.path()).gerarMscCsv())
            << mes << ": " << ui.messages().join(u'|').toStdString();
        const QByteArray esperado = conteudo(esperados.filePath(nome(m, encerramento)));
        ASSERT_FALSE(esperado.isEmpty()) << mes;
        EXPECT_TRUE(conteudo(pagina.filePath(nome(m, encerramento))) == esperado)
            << nome(m, encerramento).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sementes, ArquivosMscAnoGerado, ::testing::Values(97, 211),
                         [](const auto& i) { return "semente" + std::to_string(i.param); });

} // namespace tavrin::test
