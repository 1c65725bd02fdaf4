// A year that moved its months by export and import rebuilds its journal as
// before: the generated year's twelve months exported, deleted (the latest
// first) and imported back in order, then the journal rebuilt. The works and
// the accounts keep every column, those their records lack included (the
// work's PCASP account, the restos a pagar account's year), so the rebuild
// writes the same lines on the same accounts.
#include "interchange/ImportacaoIntercambio.h"

#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "interchange/ExportacaoIntercambio.h"
#include "interchange/LeitoresImportacao.h"
#include "interchange/VinculosImportacao.h"
#include "registries/PlanoContas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace tavrin;
using namespace tavrin::intercambio;

namespace {

QString competenciaDiario(int mes, int ano = 2021)
{
    return u"%1"_s.arg(mes, 2, 10, QChar(u'0')) + QString::number(ano);
}

// Every row of the table, every column, in key order.
QStringList linhasTabelaDiario(db::Database& banco, const QString& tabela, const QString& ordem)
{
    db::Query q(banco);
    q.setSql(u"select * from %1 order by %2"_s.arg(tabela, ordem));
    q.open();
    const auto colunas = q.columns();
    QStringList linhas;
    for (const auto& linha : q.rows()) {
        QStringList campos;
        for (std::size_t i = 0; i < colunas.size(); ++i) {
            // A null amount goes into the file as 0,00 and comes back as zero.
            const bool valor = colunas[i].type == db::FieldType::Currency;
            const db::Value& v = linha[i];
            campos << colunas[i].name + u'=' +
                          (v.isNull() ? (valor ? u"0"_s : u"<nulo>"_s)
                                      : (valor ? QString::number(v.asCurrency().raw()) : u'"' + v.asString() + u'"'));
        }
        linhas << campos.join(u' ');
    }
    return linhas;
}

// The journal by account, year of the restos (MSC_AI) and side: its lines
// and their sum.
std::map<QString, QString> diarioPorConta(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(u"select CONTABIL, coalesce(MSC_AI, ''), DC, count(*), sum(VALOR) from TBLANCONTABIL "
             u"group by 1, 2, 3 order by 1, 2, 3"_s);
    q.open();
    std::map<QString, QString> r;
    for (const auto& l : q.rows())
        r[l[0].asString().trimmed() + u" AI="_s + l[1].asString().trimmed() + u" DC="_s + l[2].asString()] =
            l[3].asString() + u" linhas, "_s + l[4].asCurrency().format();
    return r;
}

// The year's twelve months exported, each into its folder "MMAAAA" of `pasta`.
void exportarDozeMeses(db::Database& a, const QTemporaryDir& pasta, int ano = 2021)
{
    for (int mes = 1; mes <= 12; ++mes) {
        const QString p = pasta.filePath(competenciaDiario(mes, ano));
        QDir().mkpath(p);
        SaidaExportacao saida;
        saida.linha = [](const QString&) {};
        exportarCompetencia(a, {p, competenciaDiario(mes, ano), u"201001"_s, false}, saida);
    }
}

ResultadoGeracao reconstruirDiario(db::Database& banco, int ano = 2021)
{
    return gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, Competencia(12, ano));
}

// A set without the record of its export is imported all the same when
// asked (`semRegistro`).
ResultadoImportacao importarMesDiario(db::Database& banco, const QString& pastaPrograma, const QString& pasta,
                                      const QString& comp, QStringList& log, bool semRegistro = false)
{
    ctx().CompetenciaAtual = comp;
    ContextoRotinas contexto;
    contexto.competencia = comp;
    contexto.idUnidade = u"01"_s;
    contexto.pastaPrograma = pastaPrograma;
    const OpcoesImportacao opcoes{pasta, comp, u"201001"_s};
    test::ScriptedInteraction interacao;
    interacao.yes();
    if (semRegistro)
        interacao.yes();
    log.clear();
    const auto linha = [&log](const QString& l) { log << l; };
    const auto leitores =
        leitoresArquivosImportacao(banco, {opcoes, ModoImportacao::Competencia, u"00000000191"_s}, linha);
    return importarCompetencia(banco, contexto, opcoes, {[&log] { log.clear(); }, linha}, leitores,
                               [](const QString&) { return ResultadoBackup::Realizado; });
}

// Every row a generated year holds is one the set carries and the import
// takes: years of every exercise the generator writes, of the small preset
// and of the whole city's (at a test's size), with and without what the
// fiscal annexes read, each month back "concluída".
TEST(IdaVoltaDiario, TwelveMonthsMovedByExportAndImportRebuildTheSameJournal)
{
    ctx().UnidadeGestora = u"201001"_s;
    ctx().CpfOperador = u"00000000191"_s;
    ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
    const struct {
        std::uint64_t semente;
        int ano;
        bool cidade, fiscal;
    } casos[] = {{1, 2021, false, false}, {2, 2021, false, true}, {3, 2018, true, false},
                 {4, 2019, false, true},  {5, 2020, true, true},  {6, 2021, true, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE("semente " + std::to_string(c.semente) + " de " + std::to_string(c.ano) +
                     (c.cidade ? " (cidade)" : "") + (c.fiscal ? " (fiscal)" : ""));
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(c.semente);
        if (c.cidade) {
            // The large preset's city, at a few thousand movements.
            p = gerador::ParametrosGeracao::grande(c.semente);
            p.movimentos = 3000;
        }
        p.ano = c.ano;
        p.receitasFiscais = c.fiscal;
        const auto competencia = [&](int mes) { return competenciaDiario(mes, c.ano); };
        QTemporaryDir pasta;
        db::Database a;
        test::abrirAnoGerado(a, pasta.filePath(u"a.fdb"_s), p);
        const ResultadoGeracao antes = reconstruirDiario(a, c.ano);
        ASSERT_FALSE(antes.falhou) << antes.texto.toStdString();
        ASSERT_GT(antes.linhas, 0);
        const auto diarioA = diarioPorConta(a);
        const QStringList obrasA = linhasTabelaDiario(a, u"TBOBRA"_s, u"NUMERO"_s);
        const QStringList contasA = linhasTabelaDiario(a, u"TBPCONTAS"_s, u"CODIGO"_s);
        // What the records lack is there to lose: works with their account,
        // restos accounts with their year, journal lines that name it.
        ASSERT_GT(a.value(u"select count(*) from TBOBRA where CONTABIL_PCASP is not null"_s).asInteger(), 0);
        ASSERT_GT(a.value(u"select count(*) from TBPCONTAS where ANO_RP is not null"_s).asInteger(), 0);
        ASSERT_GT(a.value(u"select count(*) from TBLANCONTABIL where MSC_AI <> ''"_s).asInteger(), 0);
        exportarDozeMeses(a, pasta, c.ano);

        db::Database b;
        test::abrirAnoGerado(b, pasta.filePath(u"b.fdb"_s), p);
        b.atomically([&](db::Transaction& t) {
            for (int mes = 12; mes >= 1; --mes)
                excluirDadosCompetencia(b, t, competencia(mes));
        });
        QStringList log;
        for (int mes = 1; mes <= 12; ++mes) {
            const QString comp = competencia(mes);
            ASSERT_EQ(importarMesDiario(b, pasta.path() + u"/"_s, pasta.filePath(comp), comp, log),
                      ResultadoImportacao::Concluida)
                << mes << "\n"
                << log.join(u'\n').toStdString();
        }
        EXPECT_EQ(linhasTabelaDiario(b, u"TBOBRA"_s, u"NUMERO"_s).join(u'\n').toStdString(),
                  obrasA.join(u'\n').toStdString());
        EXPECT_EQ(linhasTabelaDiario(b, u"TBPCONTAS"_s, u"CODIGO"_s).join(u'\n').toStdString(),
                  contasA.join(u'\n').toStdString());

        const ResultadoGeracao depois = reconstruirDiario(b, c.ano);
        ASSERT_FALSE(depois.falhou) << depois.texto.toStdString();
        EXPECT_EQ(depois.linhas, antes.linhas);
        EXPECT_EQ(depois.empenhosSemRegistro, antes.empenhosSemRegistro);
        const auto diarioB = diarioPorConta(b);
        for (const auto& [conta, soma] : diarioA)
            EXPECT_EQ(diarioB.count(conta) ? diarioB.at(conta) : u"ausente"_s, soma) << conta.toStdString();
        EXPECT_EQ(diarioB.size(), diarioA.size());
    }
}

// The restos a pagar accounts of a year and their year (ANO_RP), as
// "CODIGO ANO_RP" lines.
QStringList anosRestosDiario(db::Database& banco)
{
    QStringList r;
    db::Query q(banco);
    q.setSql(u"select CODIGO, coalesce(trim(ANO_RP), '') from TBPCONTAS where EXTRAORC in (4, 5) order by CODIGO"_s);
    q.open();
    for (; !q.eof(); q.next())
        r << q.field(0).asString() + u' ' + q.field(1).asString();
    return r;
}

// The generated year's months moved into a year that does not hold its
// restos a pagar accounts (the months deleted, then the accounts, through
// the chart's own delete), as into another installation's: the PCONTAS
// record lacks their year (ANO_RP), the restos a pagar year of the entries
// the rebuild books on them. The journal's lines of these liabilities do
// not keep it as MSC_AI (the year's MSC template lists no AI for them), so
// the year is read where the accounts hold it. The set carries it: the
// accounts come in with it and the journal is rebuilt as the year that sent
// them has it. From a set
// without it (an older version's, another program's), the run names the
// accounts left without their year. An account the year holds keeps its
// own year.
TEST(IdaVoltaDiario, AYearWithoutTheRestosAccountsTakesTheirYearFromTheSet)
{
    ctx().UnidadeGestora = u"201001"_s;
    ctx().CpfOperador = u"00000000191"_s;
    ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
    QTemporaryDir pasta;
    db::Database a;
    test::abrirAnoGerado(a, pasta.filePath(u"a.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
    const ResultadoGeracao antes = reconstruirDiario(a);
    ASSERT_FALSE(antes.falhou) << antes.texto.toStdString();
    const auto diarioA = diarioPorConta(a);
    const QStringList anosA = anosRestosDiario(a);
    QStringList contas;
    for (const QString& l : anosA) {
        ASSERT_FALSE(l.endsWith(u' ')) << "uma conta de restos a pagar do ano gerado sem ANO_RP: " << l.toStdString();
        contas << l.section(u' ', 0, 0).rightJustified(5, u'0');
    }
    ASSERT_FALSE(contas.isEmpty());
    // The rebuild books lines on the restos accounts, and the journal
    // carries restos years where the template keeps them.
    ASSERT_GT(a.value(u"select count(*) from TBLANCONTABIL where CONTABIL in "
                      u"(select CONTABIL_PCASP from TBPCONTAS where EXTRAORC in (4, 5))"_s)
                  .asInteger(),
              0);
    ASSERT_GT(a.value(u"select count(*) from TBLANCONTABIL where MSC_AI <> ''"_s).asInteger(), 0);
    exportarDozeMeses(a, pasta);
    // January as an older version writes it: without the links file and
    // without the record of the export, which names it.
    const QString janeiro = competenciaDiario(1);
    const QString antigo = pasta.filePath(u"janeiro-antigo"_s);
    QDir().mkpath(antigo);
    for (const QString& nome : QDir(pasta.filePath(janeiro)).entryList(QDir::Files))
        if (!nome.contains(u"VINCULOS"_s) && !nome.contains(u"CONFERENCIA"_s))
            ASSERT_TRUE(QFile::copy(QDir(pasta.filePath(janeiro)).filePath(nome), QDir(antigo).filePath(nome)));

    // B: the same year with its months deleted and, but in the last case,
    // its restos accounts too.
    const auto abrirB = [&](const QString& nome, bool semContas) {
        auto b = std::make_unique<db::Database>();
        test::abrirAnoGerado(*b, pasta.filePath(nome), gerador::ParametrosGeracao::pequeno(1));
        b->atomically([&](db::Transaction& t) {
            for (int mes = 12; mes >= 1; --mes)
                excluirDadosCompetencia(*b, t, competenciaDiario(mes));
        });
        if (semContas)
            for (const QString& c : contas) {
                test::ScriptedInteraction ui;
                ui.yes();
                EXPECT_TRUE(excluirConta(*b, c.toInt())) << c.toStdString() << ui.messages().join(u' ').toStdString();
            }
        return b;
    };
    QStringList log;

    {
        SCOPED_TRACE("o ano não tem as contas: o conjunto traz o ano de cada uma");
        auto b = abrirB(u"b1.fdb"_s, true);
        ASSERT_TRUE(anosRestosDiario(*b).isEmpty());
        for (int mes = 1; mes <= 12; ++mes) {
            const QString comp = competenciaDiario(mes);
            ASSERT_EQ(importarMesDiario(*b, pasta.path() + u"/"_s, pasta.filePath(comp), comp, log),
                      ResultadoImportacao::Concluida)
                << mes << "\n"
                << log.join(u'\n').toStdString();
            EXPECT_TRUE(log.filter(u"ANO_RP"_s).isEmpty()) << log.join(u'\n').toStdString();
        }
        EXPECT_EQ(anosRestosDiario(*b), anosA);
        const ResultadoGeracao depois = reconstruirDiario(*b);
        ASSERT_FALSE(depois.falhou) << depois.texto.toStdString();
        EXPECT_EQ(depois.linhas, antes.linhas);
        const auto diarioB = diarioPorConta(*b);
        for (const auto& [conta, soma] : diarioA)
            EXPECT_EQ(diarioB.count(conta) ? diarioB.at(conta) : u"ausente"_s, soma) << conta.toStdString();
        EXPECT_EQ(diarioB.size(), diarioA.size());
    }
    {
        SCOPED_TRACE(
            "o ano não tem as contas, e o conjunto (de versão anterior) não traz o ano: a importação as nomeia");
        auto b = abrirB(u"b2.fdb"_s, true);
        ASSERT_EQ(importarMesDiario(*b, pasta.path() + u"/"_s, antigo, janeiro, log, true),
                  ResultadoImportacao::ConcluidaSemConferencia)
            << log.join(u'\n').toStdString();
        EXPECT_EQ(log.filter(u"(ANO_RP)"_s), QStringList{kContasRestosSemAno.arg(contas.join(u", "_s))})
            << log.join(u'\n').toStdString();
        QStringList semAno;
        for (const QString& c : contas)
            semAno << QString::number(c.toInt()) + u' ';
        EXPECT_EQ(anosRestosDiario(*b), semAno);
    }
    {
        SCOPED_TRACE("o ano tem as contas, uma delas com outro ano: cada uma fica com o seu");
        auto b = abrirB(u"b3.fdb"_s, false);
        std::optional<ContaPlano> conta = lerConta(*b, contas.front().toInt());
        ASSERT_TRUE(conta);
        const QString outroAno = QString::number(conta->ANO_RP.toInt() - 1);
        GravacaoConta g{ModoConta::Alteracao, *conta, fontesDaConta(*b, conta->CODIGO)};
        g.conta.ANO_RP = outroAno;
        {
            test::ScriptedInteraction ui;
            ui.yes();
            ASSERT_TRUE(gravarConta(*b, g)) << ui.messages().join(u'\n').toStdString();
        }
        QStringList esperado = anosA;
        esperado.front() = QString::number(conta->CODIGO) + u' ' + outroAno;
        ASSERT_EQ(importarMesDiario(*b, pasta.path() + u"/"_s, pasta.filePath(janeiro), janeiro, log),
                  ResultadoImportacao::Concluida)
            << log.join(u'\n').toStdString();
        EXPECT_EQ(anosRestosDiario(*b), esperado);
    }
}

} // namespace
