#pragma once
// "Gerar Planilha RP": the commitments of the exercises 2012 to 2015 still
// not fully paid, with their annulments, cancellations, liquidations and
// payments accumulated over those years, written to a new Excel workbook for
// the user to check. Nothing is written to any database.
#include "core/Currency.h"
#include "execution/ContextoRotinas.h"

#include <QDate>
#include <QString>
#include <functional>
#include <map>
#include <utility>

namespace tavrin {

namespace db {
class Database;
}

struct LinhaPlanilhaRP {
    int nemp = 0;
    QString ano;
    QString orgao, funcao, subfuncao, programa, acao, ndesp, fonte, subelemento;
    QDate data;
    QString fornecedor, historico, tpcred, numeroObra, tpmeta, numeroLici, tpempenho;
    Currency valorEmp, valorCanc, valorLiq, valorPg;
};

// The list by ANO, then NEMP.
using ListaPlanilhaRP = std::map<std::pair<QString, int>, LinhaPlanilhaRP>;

// Adds exercise `ano`'s commitments and movements from `banco` to `lista`.
void acumularExercicioPlanilhaRP(db::Database& banco, int ano, ListaPlanilhaRP& lista);

struct CabecalhoPlanilhaRP {
    QString entidade;    // NomeEntidade, cell A1
    QString competencia; // MMAA of every row
    QString operador;
    QDate hoje;
};

// Writes the workbook at `arquivo` (under a temporary name, renamed when
// complete); false when it could not be written.
bool gravarPlanilhaRP(const ListaPlanilhaRP& lista, const CabecalhoPlanilhaRP& c, const QString& arquivo);

struct ParametrosPlanilhaRP {
    QString conexaoAtual; // the open year database, for the other years' paths
    CabecalhoPlanilhaRP cabecalho;
    QString arquivo;                           // the new workbook
    std::function<void(const QString&)> abrir; // shows it (the desktop's default)
};

// The whole operation: each year that opens (a missing one is skipped), the
// workbook, and "Confira as informações geradas na planilha.".
void gerarPlanilhaRPComMensagens(const ParametrosPlanilhaRP& p);

} // namespace tavrin
