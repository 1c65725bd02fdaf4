#pragma once
// The common frame of the execution reports: page header (logo, state line,
// entity, title, page number and a second line by variant), page footer
// (the footnote, or the fiscal reports' emission line) and the signature
// block. Every value is read from the working context when the report is
// laid out; title and subtitle are given by the caller.
#include "report/Report.h"

#include <QDateTime>

namespace tavrin::report {

enum class HeaderVariant {
    Subtitle,    // second line: SubtituloRelatorio
    Competencia, // second line: "COMPETÊNCIA: MM/AAAA"
    Account,     // second line: "Código: ... - Desc.: ... C/C: ..."
    TitleOnly,   // no second line
    Document,    // logo, state line and entity only
    Fonte,       // as Subtitle, the reports by fonte
    // The frames of the annual statements. The execution statements of the
    // annual package use Subtitle ("Página: n", no total).
    Anual,          // "PRESTAÇÃO DE CONTAS ANUAL" above title and subtitle; "Página : n/N"
    AnexoOrcamento, // title and subtitle; "Página : n/N"
    Dcasp,          // title, subtitle and the exercise label at the right; "Página : n/N"; no date in the footer
    SemMovimento,   // title only; "Página : n"
};

inline const QString kLinhaPrestacaoContas = QStringLiteral("PRESTAÇÃO DE CONTAS ANUAL");

enum class FooterVariant {
    Nota, // NotaRodape, with date and time of emission when ImprimirDataHora
    // The fiscal statements: the page footer holds the note as Nota does;
    // the system line ("Sistema: TAVRIN(v...)") prints once, in the closing
    // block the statement places itself (fiscal/anexos/MolduraFiscal.h).
    Fiscal,
};

struct FrameData {
    // From the working context (read again at every layout when readContext is set)
    QString arquivoLogo, tituloEstado, nomeEntidade, competenciaAtual, notaRodape, versaoSistema;
    bool imprimirDataHora = false;
    QString arquivoAssinaturaGestor, nomeGestor, arquivoAssinaturaContador, nomeContador, crcContador;
    // From the caller
    QString tituloRelatorio, subtituloRelatorio;
    QString linhaConta;      // Account variant, see linhaConta()
    QString rotuloExercicio; // Dcasp variant: the label at the right of the subtitle
    bool readContext = true;

    void lerContexto();
};

// Texts of the frame.
QString linhaCompetencia(const QString& competencia); // "COMPETÊNCIA: 05/2021"
QString linhaConta(const QString& codigo, const QString& descricao, const QString& conta);
QString rodapeNota(const QString& nota, bool comDataHora, const QDateTime& agora);
QString rodapeFiscal(const QString& versao, const QDateTime& agora);
QString dataCurta(const QDate& d); // dd/MM/yyyy
QString horaCurta(const QTime& t); // hh:mm

class PageFrame {
public:
    // Builds the frame into the report's page header and page footer for
    // the report's current page setup.
    PageFrame(Report& report, HeaderVariant header, FooterVariant footer = FooterVariant::Nota);
    PageFrame(const PageFrame&) = delete;
    PageFrame& operator=(const PageFrame&) = delete;

    FrameData dados;
    // The clock of the footers (tests fix it).
    std::function<QDateTime()> relogio = [] { return QDateTime::currentDateTime(); };

    // Places the signature block in a band from y (mm); the band grows to hold
    // it. Hidden (`visivel` false: the budget annexes printed without
    // signatures), images, names, lines and captions are all left out and the
    // band keeps its own height.
    void addSignatureBlock(Band& band, double y, bool visivel = true);
    static constexpr double kSignatureHeight = 30;

    HeaderVariant header() const { return header_; }
    Element* logo = nullptr;
    Element* estado = nullptr;
    Element* entidade = nullptr;
    Element* titulo = nullptr;
    Element* pagina = nullptr;
    Element* segundaLinha = nullptr;
    Element* prestacao = nullptr; // Anual: "PRESTAÇÃO DE CONTAS ANUAL"
    Element* exercicio = nullptr; // Dcasp: the exercise label
    Element* rodape = nullptr;

private:
    void refresh();
    Report& report_;
    HeaderVariant header_;
    [[maybe_unused]] FooterVariant footer_;
    struct Signature {
        Element *imgGestor, *imgContador, *gestor, *contador, *crc;
    };
    std::vector<Signature> signatures_;
};

// A report with the common frame: report classes derive from it.
class FramedReport : public Report {
public:
    explicit FramedReport(HeaderVariant header, const PageSetup& setup = PageSetup::a4Portrait(),
                          FooterVariant footer = FooterVariant::Nota);
    PageFrame frame;

private:
    static Report& withPage(Report& r, const PageSetup& s)
    {
        r.page = s;
        return r;
    }
};

// The page "SEM MOVIMENTAÇÃO!" printed instead of a report with no rows.
class TQr_Emi_SemMovimentacao : public FramedReport {
public:
    explicit TQr_Emi_SemMovimentacao(const QString& tituloRelatorio, const QString& subtituloRelatorio = {});
    Element* QRLabel2; // subtitle
    Element* QRLabel1; // "SEM MOVIMENTAÇÃO!"
};

// The page "SEM MOVIMENTO" of the budget-planning and LDO reports with no
// rows: the title of the report it replaces, no signatures.
class TQr_Rel_SemMovimento : public FramedReport {
public:
    explicit TQr_Rel_SemMovimento(const QString& tituloRelatorio);
    Element* QRLabel1; // "SEM MOVIMENTO"
};

// The page "SEM MOVIMENTAÇÃO NO PERÍODO!" of one bank account, with its balance.
class TQr_Emi_ContaBancariaSemMovimentacao : public FramedReport {
public:
    TQr_Emi_ContaBancariaSemMovimentacao(const QString& tituloRelatorio, const QString& codigo,
                                         const QString& descricao, const QString& conta, Currency saldoAnteriorConta);
    Element* Comp;     // "Saldo da Conta R$: ..."
    Element* QRLabel1; // "SEM MOVIMENTAÇÃO NO PERÍODO!"
};

} // namespace tavrin::report
