#pragma once
// The SICONFI DCA workbook filled from the year database: the workbook the
// federal treasury's SICONFI generated for the entity, chosen by the user,
// receives the sums of the exercise year at the fixed cells of MapasDCA.h,
// sheet by sheet, its formulas are recomputed and it is saved in place.
//
//   executarPlanilhaDCA(BancoAno(), ctx().CompetenciaAtual, CallbackEspera(this));   // the whole run, dialogs included
//
// The sheet writers return false on any failure and leave the cells written
// before it; every writer runs whatever the earlier ones returned. All the
// sums are read in one read-only transaction.
#include "core/Currency.h"
#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tavrin {

namespace office {
class PlanilhaEditavel;
}
struct AnoDCA;

inline const QString kMsgDCAGerarPrimeiro = QStringLiteral(
    "É necessário que primeiro seja gerada a PLANILHA DCA no Sistema do SICONFI.\rCaso já tenha gerado clique em SIM "
    "para prosseguir, ou NÃO para cancelar o preenchimento e gerar a planilha DCA.\rDeseja continuar?");
inline const QString kMsgDCASelecione = QStringLiteral("Selecione a Planilha DCA GERADA pelo SICONFI.");
inline const QString kMsgDCAInicio = QStringLiteral(
    "O Sistema dará início ao preenchimento da planilha SICONFI-DCA.\rEsse procedimento levará alguns minutos.\rPor "
    "favor, caso seja aberta uma planilha, não manipule a planilha até que o Sistema tenha terminado todo "
    "preenchimento (MNIMIZE A PLANILHA, e aguarde a mensagem de liberação do Sistema).");
// %1: the sheet ("DCA-Anexo I-HI").
inline const QString kMsgDCAErroFolha = QStringLiteral("Erro ao preencher a planilha %1");
inline const QString kMsgDCAPreenchida =
    QStringLiteral("A Planilha SICONFI-DCA foi preenchida. Por favor CONFIRA as informações contidas nas planilhas!");
inline const QString kMsgDCAFalhou =
    QStringLiteral("Ocorreu um erro ao executar o preenchimento da planilha SICONFI - DCA.");
// %1: the competência's year.
inline const QString kMsgDCAExercicio = QStringLiteral(
    "A planilha SICONFI - DCA é preenchida para os exercícios de 2018, 2019 e 2020.\rA competência atual é do "
    "exercício %1: nenhuma planilha foi alterada.");
// %1: the file's name.
inline const QString kMsgDCAFormatoXls = QStringLiteral(
    "A planilha %1 está no formato antigo do Excel (.xls), que o Sistema não preenche: nada foi alterado.\rAbra-a no "
    "Excel, salve-a como \"Pasta de Trabalho do Excel (*.xlsx)\" e selecione o arquivo .xlsx.");
// %1 prefix, %2 amount, %3 sheet, %4 year.
inline const QString kMsgDCAContaSemLinha =
    QStringLiteral("A conta %1 tem saldo de %2, mas a planilha %3 de %4 não tem linha para ela: valor não preenchido.");
// %1 sheet, %2 year, %3 "account (amount); ...".
inline const QString kMsgDCAContasForaDoMapa =
    QStringLiteral("A planilha %1 de %2 não tem linha para estas contas com saldo: valores não preenchidos: %3");
// %1: "'DCA-Anexo I-AB'!B970: reason".
inline const QString kMsgDCAFormula = QStringLiteral("Fórmula não recalculada em %1");
inline const QString kFiltroPlanilhaDCA = QStringLiteral("Planilha Excel (*.xlsx)");

// What one run left for the user to see: the lines of the error box, in
// order (failed sheets, amounts without a row, formulas not recomputed).
struct ResultadoDCA {
    QStringList erros;
};

// What a sheet writer works with: the year database and the read-only
// transaction every sum is read in, the competência (MMAAAA) that bounds
// them, the year's tables, the open workbook, and the notes for the user.
struct ContextoDCA {
    db::Database& banco;
    db::Transaction& t;
    QString competencia;
    const AnoDCA& ano;
    office::PlanilhaEditavel& planilha;
    QStringList& avisos;
};

// One sheet's writer: false when anything failed on the way.
struct EscritorDCA {
    QString folha;
    bool (*preencher)(ContextoDCA&);
};
// The writers in the order they run (I-AB copies a cell of I-HI, so it
// comes after it).
const std::vector<EscritorDCA>& escritoresDCA();

// Fills the workbook at `caminho` for the competência (MMAAAA, its year one
// of MapasDCA.h's), recomputes it and saves it over itself.
// `antesDeSubstituir` is passed to the save. Throws when the workbook cannot
// be opened or saved, or the year has no tables; the file is then as it was.
ResultadoDCA PreencherPlanilhaDCA(db::Database& banco, const QString& competencia, const QString& caminho,
                                  const std::function<void(const QString&)>& antesDeSubstituir = {});

// The run as the user goes through it: the year checked, the question, the
// workbook chosen, the wait form (`espera(true)` shows it, false removes
// it), the errors and the closing message.
void executarPlanilhaDCA(db::Database& banco, const QString& competencia, const std::function<void(bool)>& espera);

} // namespace tavrin
