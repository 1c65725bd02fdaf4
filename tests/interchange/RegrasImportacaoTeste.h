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

    static void abrirAno(db::Database& b, const QString& nome)
    {
        abrirAnoGerado(b, pasta_->filePath(nome), gerador::ParametrosGeracao::pequeno(1));
        comoAsJanelasGravam(b);
        caixaComoAsJanelasGravam(b);
    }

    // The rows of the generated year the windows would not have stored as
    // they stand take what the windows ask of them (a commitment's history
    // of 100 characters, a pension fonte's own detail, contracts in force
    // through the year, a debt element's resto its debt), so that a case's
    // set breaks only the rule it names.
    static void comoAsJanelasGravam(db::Database& b)
    {
        b.execute(QStringLiteral("update TBLICIFORNEC set DATA = '2021-12-31' where DATA is not null"));
        b.execute(QStringLiteral("update TBADITIVOLICI set DATA = '2021-12-31' where DATA is not null"));
        b.execute(QStringLiteral(
            "update TBEMPENHO set HISTORICO = substring(HISTORICO || ' - DESPESA DO EXERCICIO CONFORME PROCESSO "
            "ADMINISTRATIVO E DOCUMENTOS COMPROBATORIOS ANEXOS AO EMPENHO' from 1 for 255) "
            "where char_length(HISTORICO) < 100"));
        b.execute(QStringLiteral("update TBEMPENHO set DETALHE_FT = iif(substring(MMAA from 3 for 4) <= '2019', "
                                 "'0131', '1111') where FONTE in ('410', '420') and DETALHE_FT = '0000'"));
        b.execute(QStringLiteral(
            "update TBRESTOSAPG set DIVIDACONSOLIDADA = (select min(ID_DIVIDA) from TBDIVIDACONSOLIDADA) "
            "where DIVIDACONSOLIDADA is null and (substring(NDESP from 5 for 2) in ('21', '22', '71', '72', '73', "
            "'74', '76', '77') or (substring(NDESP from 5 for 2) = '91' and coalesce(SUBELEMENTO_STN, '') not in "
            "('05', '26', '27', '28', '29', '30', '31')))"));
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

    // The generated year's cash rows and reconciliation items the treasury
    // windows would not have stored as they stand take what those windows
    // ask of them (a creditor; a cheque or debit for money that leaves a
    // bank; an extra-budget expense's competência and year of retention; a
    // detail of their own for fontes 410 and 420; a parcel paid once; an
    // item's document date and a marker of no value), so that a case's set
    // breaks only the rule it names. A year the generator writes as the
    // windows do is left as it is.
    static void caixaComoAsJanelasGravam(db::Database& b)
    {
        for (const char* sql : {
                 "update TBCAIXA set FORNECEDOR = (select first 1 CPFCNPJ from TBFORNEC order by CODIGO) "
                 "where FORNECEDOR is null and RD between 1 and 3",
                 "update TBCAIXA set DOC_DEBAUT = '1' where coalesce(trim(CHEQUE), '') = '' and "
                 "coalesce(trim(DOC_DEBAUT), '') = '' and RD in (2, 3)",
                 "update TBCAIXA set COMPETENCIA_REF = MMAA where RD = 2 and OE = 2 and NEMP_RP is null and "
                 "coalesce(trim(COMPETENCIA_REF), '') = ''",
                 "update TBCAIXA set ANO_REF_EXTRA = substring(COMPETENCIA_REF from 3 for 4) "
                 "where RD = 2 and OE = 2 and NEMP_RP is null",
                 "update TBCAIXA set DETALHE_FT = iif(substring(MMAA from 3 for 4) <= '2019', '0131', '1111') "
                 "where TPPAGO in ('410', '420') and DETALHE_FT = '0000'",
                 "update TBCAIXA set DETALHE_FT = '0000' where coalesce(trim(DETALHE_FT), '') = '' and RD between 1 "
                 "and 3",
                 "update TBCAIXA c set PARCELA = (select max(x.PARCELA) + 1 from TBCAIXA x where x.NEMP = c.NEMP and "
                 "x.RD = 2 and x.OE = 1) where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1 and exists (select 1 "
                 "from TBCAIXA o where o.NEMP = c.NEMP and o.PARCELA = c.PARCELA and o.RD = 2 and o.OE = 1 and "
                 "o.ID < c.ID)",
                 "update TBCAIXA c set PARCELA = (select max(x.PARCELA) + 1 from TBCAIXA x where x.NEMP_RP = "
                 "c.NEMP_RP and x.ANO_RP = c.ANO_RP and x.RD = 2 and x.OE = 2) where c.RD = 2 and c.OE = 2 and "
                 "c.TPLANCAMENTO = 1 and c.NEMP_RP is not null and exists (select 1 from TBCAIXA o where o.NEMP_RP "
                 "= c.NEMP_RP and o.ANO_RP = c.ANO_RP and o.PARCELA = c.PARCELA and o.RD = 2 and o.OE = 2 and "
                 "o.ID < c.ID)",
                 "update TBCONCILIACAO set DTDOCUMENTO = DTCONCILIACAO where DTDOCUMENTO is null",
                 "update TBCONCILIACAO set VALOR = 0 where TIPO = '1'",
             })
            b.execute(QString::fromLatin1(sql));
    }

    static inline std::unique_ptr<QTemporaryDir> pasta_;
};

} // namespace tavrin::test
