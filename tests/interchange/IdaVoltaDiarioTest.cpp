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

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using namespace tavrin;
using namespace tavrin::intercambio;

namespace {

QString competenciaDiario(int mes)
{
    return u"%1"_s.arg(mes, 2, 10, QChar(u'0')) + u"2021"_s;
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

ResultadoGeracao reconstruirDiario(db::Database& banco)
{
    return gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, Competencia(12, 2021));
}

ResultadoImportacao importarMesDiario(db::Database& banco, const QString& pastaPrograma, const QString& pasta,
                                      const QString& comp, QStringList& log)
{
    ctx().CompetenciaAtual = comp;
    ContextoRotinas contexto;
    contexto.competencia = comp;
    contexto.idUnidade = u"01"_s;
    contexto.pastaPrograma = pastaPrograma;
    const OpcoesImportacao opcoes{pasta, comp, u"201001"_s};
    test::ScriptedInteraction interacao;
    interacao.yes();
    log.clear();
    const auto linha = [&log](const QString& l) { log << l; };
    const auto leitores =
        leitoresArquivosImportacao(banco, {opcoes, ModoImportacao::Competencia, u"00000000191"_s}, linha);
    return importarCompetencia(banco, contexto, opcoes, {[&log] { log.clear(); }, linha}, leitores,
                               [](const QString&) { return ResultadoBackup::Realizado; });
}

// Seeds 1 and 2 of the small generated year.
TEST(IdaVoltaDiario, TwelveMonthsMovedByExportAndImportRebuildTheSameJournal)
{
    ctx().UnidadeGestora = u"201001"_s;
    ctx().CpfOperador = u"00000000191"_s;
    ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
    for (const std::uint64_t semente : {1u, 2u}) {
        SCOPED_TRACE("semente " + std::to_string(semente));
        QTemporaryDir pasta;
        db::Database a;
        test::abrirAnoGerado(a, pasta.filePath(u"a.fdb"_s), gerador::ParametrosGeracao::pequeno(semente));
        const ResultadoGeracao antes = reconstruirDiario(a);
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
        for (int mes = 1; mes <= 12; ++mes) {
            const QString p = pasta.filePath(competenciaDiario(mes));
            QDir().mkpath(p);
            SaidaExportacao saida;
            saida.linha = [](const QString&) {};
            exportarCompetencia(a, {p, competenciaDiario(mes), u"201001"_s, false}, saida);
        }

        db::Database b;
        test::abrirAnoGerado(b, pasta.filePath(u"b.fdb"_s), gerador::ParametrosGeracao::pequeno(semente));
        b.atomically([&](db::Transaction& t) {
            for (int mes = 12; mes >= 1; --mes)
                excluirDadosCompetencia(b, t, competenciaDiario(mes));
        });
        QStringList log;
        for (int mes = 1; mes <= 12; ++mes) {
            const QString comp = competenciaDiario(mes);
            ASSERT_EQ(importarMesDiario(b, pasta.path() + u"/"_s, pasta.filePath(comp), comp, log),
                      ResultadoImportacao::Concluida)
                << mes << "\n"
                << log.join(u'\n').toStdString();
        }
        EXPECT_EQ(linhasTabelaDiario(b, u"TBOBRA"_s, u"NUMERO"_s).join(u'\n').toStdString(),
                  obrasA.join(u'\n').toStdString());
        EXPECT_EQ(linhasTabelaDiario(b, u"TBPCONTAS"_s, u"CODIGO"_s).join(u'\n').toStdString(),
                  contasA.join(u'\n').toStdString());

        const ResultadoGeracao depois = reconstruirDiario(b);
        ASSERT_FALSE(depois.falhou) << depois.texto.toStdString();
        EXPECT_EQ(depois.linhas, antes.linhas);
        EXPECT_EQ(depois.empenhosSemRegistro, antes.empenhosSemRegistro);
        const auto diarioB = diarioPorConta(b);
        for (const auto& [conta, soma] : diarioA)
            EXPECT_EQ(diarioB.count(conta) ? diarioB.at(conta) : u"ausente"_s, soma) << conta.toStdString();
        EXPECT_EQ(diarioB.size(), diarioA.size());
    }
}

} // namespace
