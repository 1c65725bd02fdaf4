#pragma once
// The application statement of one legal index (FUNDEB magistério, MDE,
// health from SUS transfers, health from own resources): the revenue and
// expense rows of the work table by group and month, each group's total with
// its index lines, and a summary with the share applied.
//
//   TQr_Emi_Rel_ReceitaDespesaFUNDEB_SAUDE rel(1, titulo, "ATÉ: 05/2021", "2021");
//   rel.setRows(consultaAplicacaoRecursos(banco, cpf));  report::writePdf(rel.prepare(), pdf);
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <array>

namespace tavrin {

class TQr_Emi_Rel_ReceitaDespesaFUNDEB_SAUDE : public report::FramedReport {
public:
    // `tipoIndice` is TipoIndiceLegal (1 magistério, 2 MDE, 3 SUS, 4 own
    // resources); `ano` the year of the month headers.
    TQr_Emi_Rel_ReceitaDespesaFUNDEB_SAUDE(int tipoIndice, const QString& titulo, const QString& subtitulo,
                                           const QString& ano);

    // The header of a group code.
    static QString descricaoGrupo(const QString& tipo);
    // amount / base × 100, zero when the base is zero.
    static Currency percentual(Currency valor, Currency base);

protected:
    void reportStart() override;

private:
    struct Linha {
        QString legenda;
        Currency valor;
        bool visivel = false;
    };
    void montarGrupos(double w);
    void montarResumo(double w);
    void rodapeGrupo(const QString& tipo);
    void resumo();

    int tipoIndice_;
    QString ano_;
    Currency receita_, despesa_, receitaGrupo_, despesaGrupo_;
    Currency I_, II_, III_, IV_, VI_, magisterio_, outras_;
    int contados_ = 0;
    // The group footer keeps what the last code set (a code without an
    // entry shows the captions and index values of the footer before it).
    QString legendaTotal_;
    Currency valorTotal_;
    bool totalDefinido_ = false;
    std::array<Linha, 2> indices_;
    std::array<Linha, 4> resumo_;
    QString linhaExtra_;
};

} // namespace tavrin
