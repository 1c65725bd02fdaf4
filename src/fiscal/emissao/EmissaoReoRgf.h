#pragma once
// The emission of the RREO and RGF statements: the 22 items of the emission
// form as one table (box, builders by report code, row query, emptiness
// rule, title and the print layout by exercise year), and the run that
// works through the ticked items in the table's order.
//
//   EmissaoReoRgf e(BancoAno());
//   e.destino = "2"; e.pasta = ctx().CaminhoGeracao;
//   e.desmarcar = [&](const QString& caixa) { ... };   // each item done
//   e.emitir({"CheckBox22", "CheckBox12"});            // Anexo X, RGF Anexo II
//
// The builders come from the RREO annex table (fiscal/anexos/TabelaAnexos.h)
// keyed by report code and the edition equal to the exercise year: a year
// without an edition, or an edition without a builder yet, runs nothing and
// the operator's rows of an earlier run print. Layouts come from this
// folder's own table, then from the annex table; a class not built yet
// prints the no-movement page under the item's title.
#include "fiscal/anexos/TabelaAnexos.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace tavrin {

namespace report {
class Report;
}

inline const QString kCaptionEmissaoReoRgf = QStringLiteral("Emissão dos Relatórios do RREO e RGF");
inline const QString kMsgImprimirSemMovimento =
    QStringLiteral("Este quadro será impresso SEM MOVIMENTO. Certifique-se que o mesmo não há movimentação.\r"
                   "Deseja imprimir?");
inline const QString kMsgTrajetoria =
    QStringLiteral("Deseja informar a Trajetória de Retorno ao Limite da Despesa Total com Pessoal?");
inline const QString kMsgVisualizarAntesSimplificado =
    QStringLiteral("Será necessário a visualização de alguns relatórios para a emissão do DEMONSTRATIVO SIMPLIFICADO "
                   "DO RELATÓRIO DE GESTÃO FISCAL.");
inline const QString kSubtituloDozeMeses = QStringLiteral("(Último 12 Meses)");
inline const QString kTituloDespesaPessoal = QStringLiteral("DEMONSTRATIVO DA DESPESA COM PESSOAL");
inline const QString kTituloRestosPagarSimplificado = QStringLiteral("DEMONSTRATIVO DOS RESTOS A PAGAR");
inline const QString kLayoutSemMovimento = QStringLiteral("TQr_Emi_SemMovimentacao");

// When an item prints its layout.
enum class RegraVazio {
    Linhas,    // the row query returned rows; otherwise the no-movement page
    Perguntar, // the operator confirms printing a statement without movement
    Sempre,
    OrgaoRPPS, // the parameters name the pension organ; otherwise the no-movement page
};

// Which edition's builder an item runs.
enum class EdicaoDoConstrutor {
    DoAno,         // the edition equal to the exercise year, none for another year
    Ano2018Ou2019, // 2018 for "2018", 2019 for every other year (the index items)
    // The year's edition from 2018 to 2020, 2019 for every other year: the MDE
    // index, whose rows keep the 2019 numbering in 2020 and have another in 2021.
    DoAnoAte2020
};

struct ConstrutorDoItem {
    int relatorio;
    EdicaoDoConstrutor edicao = EdicaoDoConstrutor::DoAno;
};

// A layout class for a range of exercise years, compared as text; an empty
// bound is open.
struct LayoutPorAno {
    QString de, ate;
    QString classe;
};

// One print of an item: its title, row query (bound :operador) and layout.
struct EmissaoDoItem {
    QString titulo;
    QString sql; // empty: the layout reads no rows
    std::vector<LayoutPorAno> layouts;
};

// The steps of the RGF items that are not a plain emission.
enum class EtapasItem { Comum, Pessoal, Caixa, Simplificado };

struct ItemReoRgf {
    int numero;
    QString caixa;                              // the check box, the item's key
    QString legenda;                            // the box's caption
    std::vector<ConstrutorDoItem> construtores; // in order
    QString passo; // a step of this folder's own table (by-fonte builder), run before the builders
    std::vector<EmissaoDoItem> emissoes;
    RegraVazio regra = RegraVazio::Linhas;
    bool espera = false; // the wait form around the builders
    EtapasItem etapas = EtapasItem::Comum;
};

// The 22 items in the order of the run.
const std::vector<ItemReoRgf>& itensReoRgf();
const ItemReoRgf* itemReoRgf(const QString& caixa);
// The layout class of a print for the exercise year ("" when no range holds it).
QString layoutDoAno(const EmissaoDoItem& e, const QString& ano);

// A "Nota" link of the form: its label, the note it opens and its row.
// From the sixth RREO row on each link opens the key of the annex before
// the one beside it (the row of Anexo VI opens "AV", which no statement
// prints) and "AXIV" stands alone on a fifteenth row.
struct NotaReoRgf {
    QString rotulo; // Label3 .. Label23
    QString tipo;   // "RREO" or "RGF"
    QString referencia;
    int topo;
};
const std::vector<NotaReoRgf>& notasReoRgf();

// A step that is not an RREO annex builder: the by-fonte builder and the
// three RGF Anexo V builders ("GerarRGF_AnexoV_2018", "_Legislativo",
// "_Executivo"). None of them takes an argument but the context.
using PassoReoRgf = std::function<void(db::Database&, const ContextoAnexo&)>;
inline const QString kPassoPorFonte = QStringLiteral("GerarDespesaFuncaoSubfuncaoFonte");
inline const QString kPassoAnexoV2018 = QStringLiteral("GerarRGF_AnexoV_2018");
inline const QString kPassoAnexoVLegislativo = QStringLiteral("GerarRGF_AnexoV_Legislativo");
inline const QString kPassoAnexoVExecutivo = QStringLiteral("GerarRGF_AnexoV_Executivo");
const std::map<QString, PassoReoRgf>& passosEmissaoReoRgf();
// The layouts that live in this folder (Anexos X, XIII, RGF II, III, IV).
const std::map<QString, FabricaLayoutRREO>& layoutsEmissaoReoRgf();

// The tables a run reads; tests put recording stand-ins in their place.
struct TabelasReoRgf {
    const std::map<ChaveAnexoRREO, ConstrutorAnexoRREO>* construtores = &construtoresAnexosRREO();
    const std::map<QString, FabricaLayoutRREO>* layoutsProprios = &layoutsEmissaoReoRgf();
    const std::map<QString, FabricaLayoutRREO>* layoutsRREO = &layoutsAnexosRREO();
    const std::map<QString, PassoReoRgf>* passos = &passosEmissaoReoRgf();
};

// The tables the emission form and the "Limites Legais" route read: the
// global ones, unless a test has put stand-ins here.
TabelasReoRgf& tabelasEmissaoReoRgf();

// One output of a run, in order.
struct SaidaReoRgf {
    QString titulo;
    QString classe;  // the layout printed, or kLayoutSemMovimento
    QString arquivo; // the PDF (destination "2")
};

class EmissaoReoRgf {
public:
    explicit EmissaoReoRgf(db::Database& banco, TabelasReoRgf tabelas = {});

    QString destino = QStringLiteral("1"); // "0" printer, "1" preview, "2" PDF
    QString pasta;                         // of the PDF files
    // Sends a laid-out report; `arquivo` is the PDF path for destination "2".
    // Unset: the PDF is written and nothing else is sent.
    std::function<void(report::Report&, const QString& arquivo)> saida;
    std::function<void(bool)> espera;
    // Yes to the trajectory question: the trajectory form.
    std::function<void()> trajetoria;
    // An item is done (printed, skipped or answered No): its box is cleared.
    std::function<void(const QString& caixa)> desmarcar;

    // The form opens: the values zeroed, then the year's current net revenue
    // builder ("203", AN_INICIO) when the year has an edition.
    void aoAbrir();
    // The ticked items, in the table's order. An error stops the run at
    // its item and propagates: that item and the later ones stay ticked.
    void emitir(const QStringList& marcadas);

    const std::vector<SaidaReoRgf>& saidas() const { return saidas_; }

private:
    void executarItem(const ItemReoRgf& item);
    void construir(const ItemReoRgf& item);
    void construirRelatorio(int relatorio, EdicaoDoConstrutor edicao);
    void executarPasso(const QString& nome);
    void emitirLayout(const QString& titulo, const QString& classe, std::shared_ptr<report::MemoryRowSource> linhas,
                      const QString& subtitulo = {});
    void emitirSemMovimento(const QString& titulo);
    void enviar(report::Report& r, const QString& titulo, const QString& classe);
    void etapasPessoal(bool preencherJanela);
    void etapasCaixa(const QString& titulo);
    void etapasSimplificado();
    std::shared_ptr<report::MemoryRowSource> linhas(const QString& sql);
    ContextoAnexo contexto();
    QString ano() const;

    db::Database& banco_;
    TabelasReoRgf tabelas_;
    std::vector<SaidaReoRgf> saidas_;
};

// The execution screen's "Limites Legais" route runs the year's current net
// revenue builder through geradoresIndicesLegais(); this fills that member.
void ligarIndicesLegaisReoRgf();

} // namespace tavrin
