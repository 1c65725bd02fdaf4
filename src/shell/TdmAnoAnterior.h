#pragma once
// dmAnoAnterior: a connection to the previous exercise year's database of
// the same work unit, with the datasets the annual statements, the annual
// accounts file and the year interchange read from it.
//
//   auto dm = TdmAnoAnterior::criar();
//   if (!dm->conectar()) ...   // the previous year is not available
//
// A previous-year database that does not open leaves the connection closed,
// without a message: the using form says so in its own words.
#include "db/DataModule.h"

namespace tavrin {

// Another exercise's database beside the current one: the connection text
// without its last 15 characters ("2021/DBKVEL.FDB"), then `anoDestino` and
// "/DBKVEL.FDB", keeping the separator the text uses.
QString CaminhoBancoExercicio(const QString& conexaoAtual, int anoDestino);

class TdmAnoAnterior : public db::DataModule {
public:
    TdmAnoAnterior();
    static std::shared_ptr<TdmAnoAnterior> criar();

    // Points MDatabaseAnoAnterior at the previous year of `conexaoAtual` and
    // connects. False (no message, connection closed) when it does not open.
    bool conectar(const QString& conexaoAtual, int ano);
    // The same from the open year database (DM) and AnoExercicio.
    bool conectar();

    db::Database& MDatabaseAnoAnterior;
    db::Dataset& cdsGrupoMatrizFP;
    db::Dataset& cdsGrupoLCAtivoNaoCirculante; // cdsGrupoLCAtivoNãoCirculante
    db::Dataset& cdsTBTPPago;
    db::Dataset& sqlTBLoaDespesas;
    db::Dataset& sqlTBLoaReceita;
    db::Dataset& sqlRP;
    db::Dataset& sqlRPExercicioAnterior;
    db::Dataset& sqlDespAnteriorEmp;
    db::Dataset& sqlDespAnteriorLiq;
    db::Dataset& sqlDespAnteriorEstLiq;
    db::Dataset& sqlDespAnteriorPag;
    db::Dataset& sqlDespAnteriorEstPag;
    db::Dataset& sqlDespAnteriorAnuEmp;
    db::Dataset& sqlRecAnterior;
    db::Dataset& sqlMovimentoContasExtra;
    // Every row of one table each.
    db::Dataset& sqlReceita;
    db::Dataset& sqlDespesa;
    db::Dataset& sqlNotas;
    db::Dataset& sqlPContas;
    db::Dataset& sqlRPGeral;
    db::Dataset& sqlEmpenho;
    db::Dataset& sqlTPPago;
    db::Dataset& sqlAcao;
    db::Dataset& sqlConciliacao;
    db::Dataset& sqlFornec;
    db::Dataset& sqlTBReceita;
    db::Dataset& sqlOrgao;
    db::Dataset& sqlPrograma;
    db::Dataset& sqlNDesp;
    db::Dataset& sqlMacroObj;
    db::Dataset& sqlCaixa;
    db::Dataset& sqlLanContabil_ExercAnt;
    db::Dataset& sqlObj_Prog;
    db::Dataset& sqlIndcador_Prog;
    db::Dataset& sqlEixo_Integracao;
    db::Query& sqlSoma;
    db::Query& sqlConsultarValor;
    db::Query& sqlExec;
    db::Query& sqlConsulta;

private:
    std::unique_ptr<db::Database> banco_;
    TdmAnoAnterior(std::unique_ptr<db::Database> banco);
};

} // namespace tavrin
