#pragma once
// The values of one SIAI run, fixed by the front form before its generators
// run and read by every generator: the folder, the period (year and
// bimester of the competência), the kind of file, the unit code and entity
// name of the header, the scope, the working context the report builders
// need and the date range of annex 14. Nothing here is process-wide: the
// form hands one ValoresSiai to each generator.
#include "core/Competencia.h"
#include "db/Database.h"
#include "exports/siai/MolduraSiai.h"
#include "fiscal/anexos/MolduraAnexo.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

namespace tavrin {

// "Tipo de Geração": with the incorporated bodies (the general balance),
// one work group, or the managing unit's groups without incorporation.
enum class TipoGeracaoSiai { ComIncorporacoes = 0, GrupoTrabalho = 1, UnidadeGestora = 2 };

// A condition to append to a query's where clause, with its parameters.
struct CondicaoSql {
    QString sql; // empty, or beginning with " and "
    db::Params parametros;
};

// The scope of a run as typed values; a query takes its conditions with
// their bound parameters, never the values as SQL text.
struct EscopoSiai {
    TipoGeracaoSiai tipo = TipoGeracaoSiai::UnidadeGestora;
    int grupo = 0;   // the working group (GrupoTrabalho)
    QString unidade; // the unit code ("Código TCE/RN")

    // Commitments of the scope: the group's block of numbers (G000001 to
    // G999999), or the organs not incorporated.
    CondicaoSql empenhos(const QString& colunaNemp = QStringLiteral("nemp"),
                         const QString& colunaOrgao = QStringLiteral("orgao")) const;
    // Accounts of the scope: the group's, or those of groups not incorporated.
    CondicaoSql contas(const QString& colunaConta = QStringLiteral("codconta")) const;
    // Organs of the unit code (every scope but the general balance).
    CondicaoSql orgaosDaUnidade(const QString& colunaOrgao = QStringLiteral("orgao")) const;
};

struct ValoresSiai {
    QString pasta;                             // PastaGeracaoSIAI
    int ano = 0;                               // the competência's year
    int bimestre = 0;                          // 1 to 6, of the competência's month
    QString tipoArquivo = QStringLiteral("O"); // "O" original, "R" regeneration
    QString codigoUnidade;                     // CodigoUnidadeSIAI
    QString nomeEntidade;                      // RAZSOC of the managing unit
    EscopoSiai escopo;
    QDateTime momento;            // of the header, fixed when "Gerar" starts
    QDate dataInicial, dataFinal; // annex 14
    bool restosAnexo14 = true;    // annex 14's restos a pagar (12/2020)
    // The program's Config folder: the installation's own data of annex 14
    // (legacy operator codes, the fixed persons of its people file).
    QString pastaConfiguracao;
    // Where a file an annex brings besides its own (annex 14's PES_) is
    // written, given its final path: a run writing its annexes as one set
    // hands the set's temporary name, so that the file takes its name with
    // them. Unset: the final path itself.
    std::function<QString(const QString& final)> gravarEm;
    QString caminhoGravacao(const QString& final) const { return gravarEm ? gravarEm(final) : final; }

    // What the report builders read of the working context.
    QString cpfOperador;
    QString competencia; // MMAAAA
    QString versaoReceita;
    QString unidadeGestora;
    QString versaoSistema; // of the XML files' SistemaGerador
    QString versaoFonte;   // of the sources table (annex 01 revenue)

    // Year and bimester, "202003".
    QString periodo() const;
    CabecalhoSiai cabecalho() const;
    // What the report builders take: the run's operator and competência,
    // and the parameter row with the periods of that competência.
    ContextoAnexo contextoAnexo(db::Database& banco) const;
};

} // namespace tavrin
