/*
 * Sets up a March 2021 database and session for emission tests, and replaces builders, steps and
 * some layouts with functions that record their calls. SetUp() fills the session and the parameter
 * row, then montarStandIns() loads three maps that tabelas_ points to. emissao() hands these
 * tables to a new EmissaoReoRgf, whose PDFs go to a temporary folder. What ran is read from
 * gravado_, and what was printed from the files through arquivo() and texto(). The session values
 * and the database are shared between tests, so SetUp() resets them each time.
 */
#pragma once
// The 2021 fixture of the emission: exercise 2021 at March (bimester
// 02/2021 - 03/2021, window from April 2020, the pension organ named), an
// operator and a managing unit, and the recording stand-ins of the
// builders, the steps and the layouts not built in this folder.
#include "BancoTeste.h"
#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include "fiscal/anexos/ValoresRREO.h"
#include "fiscal/emissao/EmissaoReoRgf.h"
#include "fiscal/emissao/ValoresRGF.h"
#include "fiscal/parametros/NotasExplicativas.h"
#include "report/PageFrame.h"

#include <QDir>
#include <QTemporaryDir>

namespace tavrin::test {

inline const QString kCpfEmissao = QStringLiteral("52998224725");
inline const QString kUnidadeEmissao = QStringLiteral("201001");

// What the stand-ins saw, in order.
struct Gravacao {
    // The report code and the edition each builder was called with.
    std::vector<std::pair<int, EdicaoRREO>> construtores;
    QStringList inicios; // AN_INICIO each builder read
    QStringList passos;
    QStringList layouts;
    // Runs parallel to layouts; -1 means the layout was given no row set at all, as opposed to 0
    // for an empty one.
    std::vector<int> linhasLayouts; // the rows each layout got
    // The call is recorded before the throw, so the failing builder is still listed. The default 0
    // matches no code from 200 to 209.
    int falharEm = 0;               // a builder of this report code throws
};

class EmissaoTeste : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        // A previous test's liquidations hold its commitments, which the
        // base set-up deletes: they go first, whatever ran before.
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // The session values below come after the base set-up so that they are the ones the test
        // sees.
        BancoAnoTeste::SetUp();
        ctx().CpfOperador = kCpfEmissao;
        ctx().CompetenciaAtual = QStringLiteral("032021");
        ctx().UnidadeGestora = kUnidadeEmissao;
        ctx().NotaRodape = QStringLiteral("Prefeitura Municipal de Teste");
        ctx().VersaoSistema = QStringLiteral("7.02.043");
        ctx().ImprimirDataHora = false;
        ctx().CaminhoGeracao = dir_.path();
        ctx().NivelAcesso = 1;
        for (const char* t : {"TBINFOR_REORGF", "TBREL_CONTABIL", "TBNOTAS_EXPLIC"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // The window of April 2020 to March 2021 covers twelve months ending at the current
        // competência, and the two-month period ends there too.
        banco().execute(QStringLiteral(
            "insert into TBINFOR_REORGF (ANO_ATUA, ANO_ANTERIOR, BM_INICIO, BM_FIM, AN_INICIO, AN_FIM, ORGAORPPS) "
            "values ('2021', '2020', '022021', '032021', '042020', '032021', '02001')"));
        // The hand-over values outlive a test, and some totals decide which statements are
        // printed, so a leftover would change the result.
        sessaoRREO().zerar();
        valoresRGF() = {};
        montarStandIns();
    }
    void TearDown() override
    {
        // The temporary folder is removed along with this fixture, so the session must not keep
        // its path.
        ctx().CaminhoGeracao.clear();
        // Empties the shared tables, so that pointers to this fixture's maps cannot remain there
        // after it is destroyed.
        tabelasEmissaoReoRgf() = {};
    }

    void montarStandIns()
    {
        for (int codigo = 200; codigo <= 209; ++codigo)
            for (EdicaoRREO e : {EdicaoRREO::E2018, EdicaoRREO::E2019, EdicaoRREO::E2020, EdicaoRREO::E2021})
                construtores_[{codigo, e}] = [this, codigo](db::Database&, const ContextoAnexo& c, EdicaoRREO ed) {
                    gravado_.construtores.push_back({codigo, ed});
                    gravado_.inicios << c.parametros.texto(QStringLiteral("AN_INICIO"));
                    if (gravado_.falharEm == codigo)
                        throw ErroAnexo(QStringLiteral("Falha no demonstrativo %1.").arg(codigo));
                };
        for (const QString& p : {kPassoPorFonte, kPassoAnexoV2018, kPassoAnexoVLegislativo, kPassoAnexoVExecutivo})
            passos_[p] = [this, p](db::Database&, const ContextoAnexo&) { gravado_.passos << p; };
        for (const char* classe :
             {"TQr_Rel_BalOrc_Receita_AnexoI", "TQr_Rel_BalOrc_Despesa_AnexoI", "TQr_Rel_Funcao_Subfuncao_Anexo2",
              "TQr_Rel_AnexoIV_Prev", "TQr_Rel_AnexoIV_Prev_11ED",
              "TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO_10Ed", "TQr_Rel_DespesaComPessoal_11ED",
              "TQr_Rel_DemonstratrivoRestosApagar_9ED", "TQr_Rel_DemonstratrivoSimplificadoRGF"}) {
            // A copy that the function below captures by value, since it is called long after this
            // loop has ended.
            const QString nome = QString::fromLatin1(classe);
            layouts_[nome] = [this, nome](const DadosLayoutRREO& d) {
                gravado_.layouts << nome;
                gravado_.linhasLayouts.push_back(d.linhas ? d.linhas->rowCount() : -1);
                // A bare report with a title header is enough to give the emission something to
                // print.
                auto r = std::make_unique<report::FramedReport>(report::HeaderVariant::TitleOnly);
                r->documentName = nome;
                return r;
            };
        }
        tabelas_.construtores = &construtores_;
        tabelas_.layoutsRREO = &layouts_;
        tabelas_.passos = &passos_;
    }

    // A row of the operator (or another one) under a report code.
    static void linha(int relatorio, const QString& tipo = QStringLiteral("0001"), const QString& cpf = kCpfEmissao)
    {
        // SEQUENCIA is 1 for every row, so rows made here have no defined order among themselves.
        banco().execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, OPERADOR, TIPO, SEQUENCIA, DESC1) "
                                       "values (:r, :o, :t, 1, 'LINHA')"),
                        {{"r", relatorio}, {"o", cpf}, {"t", tipo}});
    }
    static void nota(const QString& tipo, const QString& referencia, const QString& texto)
    {
        // The key takes the unit of the fixture and the competência at the time of the call, so
        // set another month before calling. A failed assertion leaves this helper but not the test
        // that called it.
        ASSERT_TRUE(gravarNotaExplicativa(
            banco(),
            chaveNotaExplicativa(tipo, referencia, kUnidadeEmissao, *Competencia::deMMAAAA(ctx().CompetenciaAtual)),
            texto));
    }
    QString arquivo(const QString& nome) const { return QDir(dir_.path()).filePath(nome); }
    // The PDF's text on one line, blanks collapsed.
    static QString texto(const QString& pdf) { return pdfText(pdf).simplified(); }

    // The tables belong to the fixture, so the object returned is for use within the same test.
    EmissaoReoRgf emissao()
    {
        EmissaoReoRgf e(banco(), tabelas_);
        e.destino = QStringLiteral("2");
        e.pasta = dir_.path();
        return e;
    }

    QTemporaryDir dir_;
    Gravacao gravado_;
    std::map<ChaveAnexoRREO, ConstrutorAnexoRREO> construtores_;
    std::map<QString, FabricaLayoutRREO> layouts_;
    std::map<QString, PassoReoRgf> passos_;
    TabelasReoRgf tabelas_;
};

} // namespace tavrin::test
