#pragma once
// The budget expense of the year as the RREO annexes sum it, read once in
// a few grouped statements and kept by classification (órgão, função,
// subfunção, natureza): appropriations of the budget law, credits and
// reductions by decree and reallocation, and the execution of the
// commitments registered up to the competência (their annulments,
// liquidations, reversals and payments counted under the commitment's own
// classification). An annex line is then the sum of the classes its scope
// keeps, and its eight columns come from that sum:
//
//   const DespesaRREO d = DespesaRREO::ler(banco, contexto);
//   const SomasDespesa intra = d.somar([](const ClasseDespesa& c) { return c.intraOrcamentaria(); });
//   const ColunasDespesa v = colunasDespesa(intra, ultimoBimestre(contexto));
//
// "In the bimester" is the competência and the month before it (January:
// months 00, the opening, and 01); "up to" is MMAA not above the
// competência, compared as text within the one year of the database.
#include "fiscal/anexos/MolduraAnexo.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace tavrin {

struct ClasseDespesa {
    QString orgao, funcao, subfuncao, ndesp;
    QString fonte; // read by fonte only (DespesaRREO::ler with porFonte); empty otherwise

    // Characters 3 and 4 of the nature: the modality of application.
    QString modalidade() const { return ndesp.mid(2, 2); }
    bool intraOrcamentaria() const { return modalidade() == u"91"; }
    bool operator<(const ClasseDespesa& o) const
    {
        return std::tie(orgao, funcao, subfuncao, ndesp, fonte) <
               std::tie(o.orgao, o.funcao, o.subfuncao, o.ndesp, o.fonte);
    }
};

struct SomasDespesa {
    Currency dotacaoInicial;                       // appropriations of the exercise's budget law
    Currency creditos;                             // decrees 'S', 'E', 'X' and reallocations 'S', up to
    Currency reducoes;                             // decrees and reallocations 'A', up to
    Currency empenhadoBimestre, anuladoBimestre;   // commitments and annulments in the bimester
    Currency empenhado, anulado;                   // up to
    Currency liquidadoBimestre, estornadoBimestre; // liquidations and their reversals in the bimester
    Currency liquidado, estornado;                 // up to
    Currency pago, pagoEstornado;                  // gross payments of tbCaixa and their reversals, up to

    void somar(const SomasDespesa& o);
};

// VALOR01..VALOR08 of an expense line: dotação inicial, atualizada,
// empenhada no bimestre and até o bimestre, liquidada no bimestre and até
// o bimestre, paga até o bimestre, and restos a pagar não processados
// (only in the last bimester, and only where payments and liquidations
// stay below the commitments: committed less liquidated).
using ColunasDespesa = std::array<Currency, 8>;
ColunasDespesa colunasDespesa(const SomasDespesa& s, bool ultimoBimestre);

// The two MMAAAA months of the bimester that ends in the competência.
QStringList mesesDoBimestre(const QString& competencia);
// BM_FIM of the parameters is a December.
bool ultimoBimestre(const ContextoAnexo& c);

class DespesaRREO {
public:
    // porFonte: the classes are kept by fonte too.
    static DespesaRREO ler(db::Database& banco, const ContextoAnexo& c, bool porFonte = false);

    // The sums of the classes the filter keeps.
    SomasDespesa somar(const std::function<bool(const ClasseDespesa&)>& filtro) const;
    const std::map<ClasseDespesa, SomasDespesa>& classes() const { return classes_; }
    // The (função, subfunção) pairs of the exercise's appropriations inside
    // or outside the intra-budget modality, in code order.
    std::vector<std::pair<QString, QString>> paresDotados(bool intraOrcamentaria) const;
    // The same by (função, subfunção, fonte), of a read by fonte.
    std::vector<std::tuple<QString, QString, QString>> triplasDotadas(bool intraOrcamentaria) const;
    // Statements run on the year database.
    int consultas() const { return consultas_; }

private:
    std::map<ClasseDespesa, SomasDespesa> classes_;
    std::set<ClasseDespesa> dotadas_; // classes with an appropriation row of the exercise
    int consultas_ = 0;
};

} // namespace tavrin
