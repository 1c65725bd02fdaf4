#pragma once
// A month of the generated year sent out, one field of one line of one file
// rewritten per case so that the row breaks a save rule, and imported back
// over the year with and without the record of its export: the import must
// refuse it before deleting anything, naming the file, the line, the column,
// the value and the rule's message, and leave every table as it was.
//
// A case is a row of a table: add one per rule.
#include "AnosGeradosTeste.h"
#include "ArquivosIntercambioTeste.h"
#include "GeradorAno.h"
#include "ResumoTabelasTeste.h"
#include "ScriptedInteraction.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ExportacaoIntercambio.h"
#include "interchange/ImportacaoIntercambio.h"
#include "interchange/LeitoresImportacao.h"
#include "interchange/RegrasImportacao.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tavrin::test {

struct CasoRegraImportacao {
    const char* nome;   // what the row breaks, for the trace
    QString arquivo;    // the TABLE word of the file changed
    const char* coluna; // the field written
    QString valor;      // what is written in it, as the file writes it
    QString mensagem;   // the message the refusal must give
    // The line changed (the file's first when none) and other fields
    // written with it (so that only the rule at stake is broken).
    std::function<bool(const QStringList&)> escolher = {};
    std::function<void(QStringList&)> ajustar = {};
    // "MMAAAA"; when empty, December or else the first month whose file has
    // a line to change.
    QString competencia = {};
};

// Its helpers are public: a test file's own helpers read lines with them.
class RegrasImportacaoTeste : public ::testing::Test {
public:
    static inline const QString kUnidade = QStringLiteral("201001");
    static inline const QString kDezembro = QStringLiteral("122021");

    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<QTemporaryDir>();
        ctx().UnidadeGestora = kUnidade;
        ctx().CpfOperador = QStringLiteral("00000000191");
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        // A unit of a state without rules of its own, whatever a test before set.
        ctx().TituloEstado.clear();
    }
    static void TearDownTestSuite() { pasta_.reset(); }

    // The small year of seed 1 as the generator writes it: every row one its
    // window saves, so that a case's set breaks only the rule it names.
    static void abrirAno(db::Database& b, const QString& nome)
    {
        abrirAnoGerado(b, pasta_->filePath(nome), gerador::ParametrosGeracao::pequeno(1));
    }

    static QString nomeArquivo(const QString& tabela, const QString& comp)
    {
        return intercambio::nomeArquivoIntercambio(kUnidade, tabela, comp);
    }

    static qsizetype indiceCampo(const QString& tabela, const char* campo)
    {
        return campoIntercambioTeste(intercambio::tabelaIntercambio(tabela), campo);
    }

    static QString campo(const QStringList& campos, const QString& tabela, const char* nome)
    {
        return campos[indiceCampo(tabela, nome)];
    }

    // The competência's set as the year exports it, made once per suite.
    static QString conjuntoExportado(db::Database& b, const QString& comp)
    {
        const QString pasta = pasta_->filePath(QStringLiteral("exportado-") + comp);
        if (!QDir(pasta).exists()) {
            QDir().mkpath(pasta);
            intercambio::SaidaExportacao saida;
            saida.linha = [](const QString&) {};
            intercambio::exportarCompetencia(b, {pasta, comp, kUnidade, false}, saida);
        }
        return pasta;
    }

    static std::vector<QStringList> linhasArquivo(const QString& pasta, const QString& tabela, const QString& comp)
    {
        return camposArquivoIntercambioTeste(QDir(pasta).filePath(nomeArquivo(tabela, comp)),
                                             intercambio::tabelaIntercambio(tabela));
    }

    // `pasta` made anew with the files of `origem`, without the record.
    static void copiarConjunto(const QString& origem, const QString& pasta, const QString& comp)
    {
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
        const QString registro = nomeArquivo(intercambio::kArquivoConferencia, comp);
        for (const QString& nome : QDir(origem).entryList(QDir::Files))
            if (nome != registro)
                ASSERT_TRUE(QFile::copy(QDir(origem).filePath(nome), QDir(pasta).filePath(nome)));
    }

    struct Resultado {
        intercambio::ResultadoImportacao resultado;
        QStringList log;
    };
    // The month's import, answering yes to starting it and to a set without
    // the record.
    static Resultado importar(db::Database& b, const QString& comp, const QString& pasta)
    {
        using namespace intercambio;
        ctx().CompetenciaAtual = comp;
        ContextoRotinas contexto;
        contexto.competencia = comp;
        contexto.idUnidade = QStringLiteral("01");
        contexto.pastaPrograma = pasta_->path() + QLatin1Char('/');
        const OpcoesImportacao opcoes{pasta, comp, kUnidade};
        ScriptedInteraction interacao;
        interacao.yes().yes();
        Resultado r;
        const auto linha = [&r](const QString& l) { r.log << l; };
        const auto leitores =
            leitoresArquivosImportacao(b, {opcoes, ModoImportacao::Competencia, QStringLiteral("00000000191")}, linha);
        r.resultado = importarCompetencia(b, contexto, opcoes, {[&r] { r.log.clear(); }, linha}, leitores,
                                          [](const QString&) { return ResultadoBackup::Realizado; });
        return r;
    }

    // December, or else the first month of the year whose file of the case
    // has a line the case changes.
    static QString mesComLinha(db::Database& b, const CasoRegraImportacao& c)
    {
        QStringList meses = {kDezembro};
        for (int m = 1; m <= 11; ++m)
            meses << QStringLiteral("%1%2").arg(m, 2, 10, QLatin1Char('0')).arg(kDezembro.mid(2));
        for (const QString& comp : meses)
            for (const QStringList& l : linhasArquivo(conjuntoExportado(b, comp), c.arquivo, comp))
                if (!c.escolher || c.escolher(l))
                    return comp;
        return {};
    }

    // Each case imported without the record and with one written for the
    // set as it now stands: refused naming the file, the line, the column,
    // the value and the message; every table as it was.
    static void conferirCasos(db::Database& b, const std::vector<CasoRegraImportacao>& casos)
    {
        const auto antes = resumoTabelasBanco(b);
        for (const CasoRegraImportacao& c : casos) {
            const QString comp = c.competencia.isEmpty() ? mesComLinha(b, c) : c.competencia;
            ASSERT_FALSE(comp.isEmpty()) << "nenhum mês com linha de " << c.arquivo.toStdString() << " para mudar";
            const QString origem = conjuntoExportado(b, comp);
            const QString pasta = pasta_->filePath(QStringLiteral("caso"));
            for (const bool comRegistro : {false, true}) {
                SCOPED_TRACE(std::string(c.nome) + (comRegistro ? " (com o registro)" : " (sem o registro)"));
                copiarConjunto(origem, pasta, comp);
                auto linhas = linhasArquivo(pasta, c.arquivo, comp);
                int numero = 0;
                for (std::size_t i = 0; i < linhas.size() && numero == 0; ++i)
                    if (!c.escolher || c.escolher(linhas[i])) {
                        linhas[i][indiceCampo(c.arquivo, c.coluna)] = c.valor;
                        if (c.ajustar)
                            c.ajustar(linhas[i]);
                        numero = static_cast<int>(i) + 1;
                    }
                ASSERT_GT(numero, 0) << "nenhuma linha de " << c.arquivo.toStdString() << " para mudar";
                gravarCamposIntercambioTeste(QDir(pasta).filePath(nomeArquivo(c.arquivo, comp)), linhas);
                if (comRegistro)
                    gravarConferenciaTeste(pasta, kUnidade, comp);
                const Resultado r = importar(b, comp, pasta);
                EXPECT_EQ(r.resultado, intercambio::ResultadoImportacao::ArquivosRecusados)
                    << r.log.join(u'\n').toStdString();
                const QString esperada = QStringLiteral("Arquivo %1, linha %2: campo %3 = \"%4\": %5")
                                             .arg(nomeArquivo(c.arquivo, comp))
                                             .arg(numero)
                                             .arg(QString::fromLatin1(c.coluna), c.valor, c.mensagem.simplified());
                EXPECT_TRUE(r.log.contains(esperada)) << esperada.toStdString() << "\n"
                                                      << r.log.join(u'\n').toStdString();
                EXPECT_TRUE(r.log.contains(intercambio::kLinhaImportacaoForaDasRegras));
                EXPECT_TRUE(resumoTabelasBanco(b) == antes);
            }
        }
    }

    static inline std::unique_ptr<QTemporaryDir> pasta_;
};

} // namespace tavrin::test
