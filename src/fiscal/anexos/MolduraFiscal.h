#pragma once
// The frame every RREO and RGF statement prints in: the page header (logo,
// state, entity, the report line, title, budget line, legal reference, the
// period "Bimestre: MM/AAAA - MM/AAAA" the fiscal-report parameters hold, and the
// page corner: "Página : n/N" in the RREO form, the number alone in the
// RGF form), the page footer (NotaRodape, with the date and time of
// emission when ImprimirDataHora), and the closing block printed once after
// the statement: "FONTE:" and the system line (RREO form, ending in a full
// stop) or the system line alone (RGF form, no stop), "NOTA:" with the
// annex's explanatory note of the month, and the signatures.
//
//   MolduraFiscal m(*this, banco, descricaoAnexoX());
//   double y = m.colocarLinhaSistema(summary, 40);
//   y = m.colocarNota(summary, y);
//   frame.addSignatureBlock(summary, y);
//
// Everything the frame prints is read again at the start of every layout
// pass, and the note starts again from its fixed text, so a note found in
// one pass is never printed twice.
#include "report/PageFrame.h"

#include <QDateTime>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}

enum class FormaFiscal { RREO, RGF };
// What a note found for the month does to the fixed text the note starts from.
enum class NotaEncontrada { Substitui, Acrescenta };

// One layout's frame: its header form and fixed lines, its closing form and
// the key of its note.
// The period line's caption: most layouts print "Bimestre:", a few
// "Bimestre :".
inline const QString kRotuloBimestre = QStringLiteral("Bimestre:");
inline const QString kRotuloBimestreEspacado = QStringLiteral("Bimestre :");

struct DescricaoMoldura {
    FormaFiscal cabecalho = FormaFiscal::RREO;
    FormaFiscal fechamento = FormaFiscal::RREO;
    QString linhaRelatorio;  // "RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA", "Relatório de Gestão Fiscal ", ...
    QString linhaOrcamento;  // "ORÇAMENTOS FISCAL E DA SEGURIDADE SOCIAL", ...
    QString referenciaLegal; // "RREO - ANEXO X ( LRF, art. 53, § 1º, inciso II)"
    QString tipoNota;        // "RREO" or "RGF"; empty: the layout prints no note
    QString referenciaNota;  // "AX", "AII", ...
    QString notaInicial;     // the fixed text the note label starts from
    NotaEncontrada nota = NotaEncontrada::Acrescenta;
    QString sufixoPagina;                    // a fixed text after the page number of the RGF form ("/2")
    QString rotuloPeriodo = kRotuloBimestre; // the period line's caption
};

// The fixed lines of the page headers.
inline const QString kLinhaRREO = QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA");
inline const QString kLinhaRGF = QStringLiteral("Relatório de Gestão Fiscal ");
inline const QString kOrcamentosFiscal = QStringLiteral("ORÇAMENTOS FISCAL E DA SEGURIDADE SOCIAL");
inline const QString kOrcamentosFiscalMinuscula = QStringLiteral("Orçamentos Fiscal e da Seguridade Social");

// The frame of an RGF statement (RGF header and closing, "Orçamentos ..."
// line, an RGF note that a found note follows) and of an RREO annex (RREO
// header and closing, the note's start and what a found note does to it).
DescricaoMoldura molduraRGF(const QString& referenciaLegal, const QString& referenciaNota, const QString& inicio);
DescricaoMoldura molduraRREO(const QString& referenciaLegal, const QString& referenciaNota, const QString& inicio,
                             NotaEncontrada modo = NotaEncontrada::Acrescenta);

// The fixed note texts of the annexes (lines joined by a line break).
extern const QString kNotaF1, kNotaF2, kNotaF3, kNotaF4, kNotaF5, kNotaF6, kNotaF7, kNotaF8, kNotaF9, kNotaF10,
    kNotaF11;

// "Sistema: TAVRIN(V7.02.043), Unidade Responsável: Secretaria de Finanças, Data de emissão: dd/MM/yyyy e hora
// de emissão: hh:mm." (RREO) or the same with "(v" and no stop (RGF).
QString linhaSistemaFiscal(FormaFiscal forma, const QString& versao, const QDateTime& agora);
// "Bimestre: 03/2021 - 04/2021" for BM_INICIO 032021 and BM_FIM 042021,
// after `rotulo`; a field shorter than MMAAAA prints the characters it has.
QString periodoFiscal(const QString& bmInicio, const QString& bmFim, const QString& rotulo = kRotuloBimestre);
// The header's period: BM_INICIO and BM_FIM as TBINFOR_REORGF holds them
// (saved in the general data or by the change of competência); without a
// row, or with a period never written there, those of the competência
// (MMAAAA) emitted for, empty for a malformed one.
QString periodoFiscalSalvo(db::Database& banco, const QString& competencia, const QString& rotulo = kRotuloBimestre);
// The note label: the fixed start, then the note found (replacing it, or
// after a line break). The stored note's own line breaks print as such.
QString textoNotaFiscal(const QString& inicio, const std::optional<QString>& nota, NotaEncontrada modo);

class MolduraFiscal {
public:
    MolduraFiscal(report::FramedReport& relatorio, db::Database& banco, DescricaoMoldura descricao);
    MolduraFiscal(const MolduraFiscal&) = delete;
    MolduraFiscal& operator=(const MolduraFiscal&) = delete;

    // Places the system line (after "FONTE:" in the RREO form) at y of the
    // band; answers the y below it.
    double colocarLinhaSistema(report::Band& banda, double y);
    // Places "NOTA:" and the note label, which grows with its text; answers
    // the y below it.
    double colocarNota(report::Band& banda, double y);

    const DescricaoMoldura& descricao() const { return descricao_; }
    // The exercise year of the competência (characters 3 to 6).
    QString exercicio() const;

    report::Element* linhaRelatorio = nullptr;
    report::Element* linhaOrcamento = nullptr;
    report::Element* referenciaLegal = nullptr;
    report::Element* periodo = nullptr;
    report::Element* fonte = nullptr;        // "FONTE:" (RREO form)
    report::Element* linhaSistema = nullptr; // LBFonte / lbFonteRGF
    report::Element* notaRotulo = nullptr;   // "NOTA:"
    report::Element* nota = nullptr;         // lbNota
    // Under the header's fixed lines: where a layout's own header texts go.
    double baseCabecalho() const { return baseCabecalho_; }

private:
    void aoIniciar();

    report::FramedReport& relatorio_;
    db::Database& banco_;
    DescricaoMoldura descricao_;
    double baseCabecalho_ = 0;
};

// A fiscal statement: the report, its frame and the title the emission gives it.
class LayoutFiscal : public report::FramedReport {
public:
    LayoutFiscal(db::Database& banco, const QString& titulo, const DescricaoMoldura& descricao,
                 const report::PageSetup& pagina = report::PageSetup::a4Portrait());
    MolduraFiscal moldura;
};

} // namespace tavrin
