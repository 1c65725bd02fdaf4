#pragma once
// The print run of the monthly balancete package ("Emissão do Balancete
// Mensal"): the form hands over its choices (entity, print scope, the
// competência to print, the ticked boxes, destination and folder) and the
// run walks its fixed order of reports, builds each one's rows, asks the
// questions some of them need, and sends each layout to the printer, the
// preview or a PDF file named after its title in the package's folder; a
// report with nothing to show prints the no-movement page under its own
// name. Boxes are named as the form's check boxes ("CheckBox1"...).
//
//   EscolhaPacote e = ...;   ServicosPacote s;  s.imprimir = ...;
//   const ResultadoPacote r = ImprimirAnexos(BancoAno(), e, s);
//   // r.concluidas: the boxes to clear; r.erro: the message that stopped the run
#include "core/Competencia.h"
#include "execution/ExtratoFornecedor.h"
#include "report/Report.h"
#include "shell/EscopoImpressao.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

// The items of " Entidade ", in their order.
enum class EntidadePacote { Prefeitura = 0, Camara = 1, Instituto = 2, Consorcio = 3 };
inline const QStringList kItensEntidadePacote = {
    QStringLiteral("Prefeitura Municipal"), QStringLiteral("Câmara Municipal"),
    QStringLiteral("Instituto Prev. Própria"), QStringLiteral("Consórcio de Saúde")};

// Questions and texts of the run.
inline const QString kCaptionContaBancaria = QStringLiteral("Conta Bancária");
inline const QString kPerguntaContaBancaria =
    QStringLiteral("Informe o Código Reduzido da Conta ou deixe em BRANCO para imprimir todas as Contas:");
inline const QString kPerguntaDetalhado = QStringLiteral("Relatório detalhado?\rS - Sim\rN - Não");
inline const QString kCaptionNumeroDecreto = QStringLiteral("Número do Decreto");
inline const QString kPerguntaDecreto =
    QStringLiteral("Digite o número do Decreto (ou deixe em branco para imprimir todos os Decretos):");
inline const QString kCaptionOficio = QStringLiteral("Número do Ofício");
inline const QString kPerguntaOficio = QStringLiteral("Digite o número do Ofício (4 digitos):");
inline const QString kCaptionTipoReceitasCovid = QStringLiteral("Tipo do Relatório");
inline const QString kPerguntaTipoReceitasCovid =
    QStringLiteral("Informe o Tipo do Relatório:\r0 - Pela execução da Receita Orçamentária.\r1 - Pelo marcardo "
                   "COVID na conta bancária.");
inline const QString kCaptionTipoConferencia = QStringLiteral("Tipo Do Relatório");
inline const QString kPerguntaTipoConferencia =
    QStringLiteral("Informe o Tipo do Relatório:\r0 - Geral\r1 - Não Liquidada");
inline const QString kMsgValoresAtualizadosPacote =
    QStringLiteral("Os os valores dos Lançamentos Contábeis serão atualizados no Plano de Contas.");

// Titles the run gives its reports (the PDF files are named after them).
inline const QString kTituloPacoteAnexoI = QStringLiteral("ANEXO I - DEMONSTRATIVO DAS RECEITAS ARRECADADAS");
inline const QString kTituloPacoteAnexoII = QStringLiteral("ANEXO II - DEMONSTRATIVO DAS DESPESAS REALIZADAS");
inline const QString kTituloPacoteTransferencias =
    QStringLiteral("CONFERÊNIA DE TRANSFERÊNCIAS DE RECURSOS ORÇAMENTÁRIOS");
inline const QString kTituloPacoteAnexoIA = QStringLiteral("DEMONSTRATIVO FINANCEIRO LEGISLATIVO ANEXO I-A");
inline const QString kTituloPacoteEmpenhos = QStringLiteral("ANEXO XII - RELAÇÃO DOS EMPENHOS");
inline const QString kTituloPacoteEmpenhosAPagar = QStringLiteral("ANEXO XIII - RELAÇÃO DOS EMPENHOS A PAGAR");
inline const QString kTituloPacoteTermo =
    QStringLiteral("ANEXO XV - TERMO DE CONFERÊNCIA BANCÁRIA E DISPONIBILIDADE DE TESOURARIA");
inline const QString kTituloPacoteConciliacao = QStringLiteral("ANEXO XV - CONCILIAÇÃO DE SALDOS BANCÁRIOS");
inline const QString kTituloPacoteDecretos = QStringLiteral("DECRETOS");
inline const QString kTituloPacoteOficio = QStringLiteral("CONFERÊNIA DE REMANEJAMENTO DE RECURSOS");
inline const QString kTituloPacoteReceitaPrevista = QStringLiteral("RECEITA PREVISTA COM ARRECADADA");
inline const QString kTituloPacoteDecretosMes = QStringLiteral("DECRETOS MENSAL PARA CONFERÊNCIA");
inline const QString kTituloPacoteExtra =
    QStringLiteral("DEMONSTRATIVO DE ORIGEM E APLICAÇÃO DE RECURSOS NÃO CONSIGNADOS NO ORÇAMENTO");

// One report of the run: its place in the order and its box.
struct LinhaPacote {
    int ordem;
    QString caixa;
};
// The 34 reports in the order the run prints them (not the order on screen).
const std::vector<LinhaPacote>& ordemPacote();
// The box the run prints nothing for ("Manutenção do Desenvolvimento do
// Ensino Paga "): a ticked one is cleared at the end of a complete run.
inline const QString kCaixaSemRelatorio = QStringLiteral("CheckBox7");

struct EscolhaPacote {
    EntidadePacote entidade = EntidadePacote::Prefeitura;
    EscopoPacote escopo;              // RadioGroup2 with the operator's group and managing unit
    Competencia competencia{1, 2021}; // ComboBox1 (CompetenciaAtual while the form is open)
    Competencia abertura{1, 2021};    // the session's competência when the form opened
    QSet<QString> caixas;             // the ticked boxes
    QString destino;                  // "0" printer, "1" preview, "2" PDF files
    QString pasta;                    // PastaPdfBalancete
    bool imprimirDataHora = false;    // CheckBox36
    QString operador;                 // CpfOperador: the report rows written belong to it
};

struct ServicosPacote {
    // Printer ("0") and preview ("1"): the form's; PDF files the run writes.
    std::function<void(const report::Preparer& documento, const QString& tituloRelatorio)> imprimir;
    // The wait form (true shows, false removes).
    std::function<void(bool)> espera;
    // The managing-unit dialog (mode 1): its answer for an SQL list, nullopt
    // when it was left without a choice.
    std::function<std::optional<QString>()> escolherUnidades;
    // "Seleção do Campo": the chosen field and code, nullopt when not confirmed.
    std::function<std::optional<FiltroExtrato>()> escolherCampo;
    // A box whose report is done (the form clears it at once).
    std::function<void(const QString& caixa)> concluida;
};

struct ResultadoPacote {
    QStringList concluidas;      // boxes done, in order: the form clears them
    std::optional<QString> erro; // the message of the report that stopped the run
    // Answers kept after the run (as the working context keeps them).
    std::optional<bool> opcaoImpressao1;     // "Relatório detalhado?"
    std::optional<int> modoRelatorioDecreto; // 1 one decree, 2 every decree of the year
    QStringList pdfs;                        // the files written, in order
};

ResultadoPacote ImprimirAnexos(db::Database& banco, const EscolhaPacote& escolha, const ServicosPacote& servicos);

// The reports of higher areas the run prints, filled by the program at
// start. Each answers the layout over its rows, or nullptr when there are
// none (the run then prints the no-movement page).
struct RelatoriosPacote {
    // Order 14, "ANEXO XII - RELAÇÃO DOS EMPENHOS": the commitments of the month.
    std::function<std::unique_ptr<report::Report>(db::Database&, const Competencia&, const EscopoPacote&,
                                                  const QString& tituloRelatorio, const QString& subtitulo)>
        relacaoDosEmpenhos;
    // Order 15, the commitments still to pay up to the month (a list of this
    // folder until the execution reports have theirs).
    std::function<std::unique_ptr<report::Report>(db::Database&, const Competencia&, const EscopoPacote&,
                                                  const QString& tituloRelatorio, const QString& subtitulo)>
        relacaoDosEmpenhosAPagar;
    // Order 13: the contracts to liquidate of the managing units chosen
    // (GerarConferenciaContratosALiquidar).
    std::function<void(db::Database&, const Competencia&, const QString& operador, const QStringList& unidades)>
        conferenciaContratos;
};
RelatoriosPacote& relatoriosPacote();

// The journal rebuild of the financial-patrimonial statement: the engine's,
// up to the later of `impressa` and `abertura`, so printing an earlier
// month never drops the journal of the months after it.
QString reconstruirDiarioPacote(const Competencia& impressa, const Competencia& abertura);

} // namespace tavrin
