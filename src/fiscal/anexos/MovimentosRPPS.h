#pragma once
// What Anexo IV sums, read once in a few grouped statements of one
// snapshot: the revenue forecast by code, resource and managing unit, the
// realised revenue up to the competência by code, resource and the work
// group of its bank account, the previous year's revenue by month, the
// expense classes (órgão, função, fonte, natureza) with their
// appropriations and the execution of their commitments, the previous
// year's expense and restos a pagar of the pension-fund órgão, and the
// bank balances of its work group. A line then sums what its recipe keeps:
//
//   const MovimentosRPPS m = MovimentosRPPS::ler(banco, contexto, orgaoRpps);
//   Currency previsto = m.previsao("410", {"1", "7"}, m.unidadeRpps);
//
// Revenue amounts are net: entries of kind 1 less deductions (kinds above
// 1), reversals with the opposite sign. A code belongs to a prefix when its
// STN code in the revenue-code version of the context begins with it.
#include "fiscal/anexos/AnexoIV_RPPS.h"

#include <QHash>
#include <map>
#include <optional>
#include <tuple>

namespace tavrin {

struct FontesReceitaRPPS {
    Currency previsao, realizada, anterior;

    void somar(const FontesReceitaRPPS& o)
    {
        previsao += o.previsao;
        realizada += o.realizada;
        anterior += o.anterior;
    }
    void vezes(int sinal)
    {
        if (sinal < 0) {
            previsao = -previsao;
            realizada = -realizada;
            anterior = -anterior;
        }
    }
};

// The sums of an expense line: the year's up to the competência, and the
// previous year's of the pension-fund órgão itself.
struct DespesaLinhaRPPS {
    Currency dotacaoInicial, creditos, reducoes;
    Currency empenhado, anulado, liquidado, estornado, pago, pagoEstornado;
    Currency empenhadoAnterior, liquidadoAnterior, naoProcessadosAnterior;
};

class MovimentosRPPS {
public:
    // Throws DbError on a database failure.
    static MovimentosRPPS ler(db::Database& banco, const ContextoAnexo& c, const QString& orgaoRpps);

    // Forecast of the year of the managing unit, resource `fonte` (empty: any).
    Currency previsao(const QString& fonte, const QStringList& prefixos, const QString& unidade) const;
    // Realised up to the competência in the bank accounts of the work group
    // (none: nothing).
    Currency realizada(const QString& fonte, const QStringList& prefixos, std::optional<int> grupo) const;
    // The previous year's up to the same month, of the pension fund's
    // managing unit; `codigoProprio` compares the stored code itself (the
    // 2018 exercise kept codes of the chart before 2018).
    Currency anterior(const QString& fonte, const QStringList& prefixos, bool codigoProprio) const;
    DespesaLinhaRPPS despesa(const FiltroDespesaIV& f) const;

    QString unidadeRpps;          // managing unit of the órgão ("" when it names none)
    std::optional<int> grupoRpps; // its work group
    Currency caixaFim, caixaInicio, investimentosFim, investimentosInicio;
    int consultas = 0; // statements run on the year database

    struct Classe {
        QString orgao, funcao, fonte, ndesp;
        bool operator<(const Classe& o) const
        {
            return std::tie(orgao, funcao, fonte, ndesp) < std::tie(o.orgao, o.funcao, o.fonte, o.ndesp);
        }
    };

private:
    struct Receita {
        QString codigo, fonte, chave; // chave: managing unit, or the work group as text
        Currency valor;
    };
    struct ReceitaAnterior {
        QString codigo, fonte, unidade;
        Currency valor;
    };
    bool pertence(const QString& codigo, const QStringList& prefixos) const;
    bool manter(const Classe& k, const FiltroDespesaIV& f, bool doAnoAnterior) const;

    QHash<QString, QStringList> stn_; // revenue code -> its STN codes in the version
    std::vector<Receita> previstas_, realizadas_;
    std::vector<ReceitaAnterior> anteriores_; // already limited to the months that count
    std::map<Classe, DespesaLinhaRPPS> despesas_;
    std::map<Classe, DespesaLinhaRPPS> despesasAnteriores_; // of the pension-fund órgão
    QHash<QString, std::optional<QString>> unidadeDoOrgao_;
    std::optional<QString> unidadeOrgao_; // of the fund's órgão: which órgãos count
};

} // namespace tavrin
