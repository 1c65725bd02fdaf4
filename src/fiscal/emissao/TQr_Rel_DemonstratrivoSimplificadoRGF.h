#pragma once
// RGF Anexo VII, "DEMONSTRATIVO SIMPLIFICADO DO RELATÓRIO DE GESTÃO
// FISCAL", A4 portrait in the RGF frame, the whole statement in the summary
// (it prints once, with no rows): the current net revenue, the personnel
// expense against its three limits, the debt, guarantee and credit lines
// with nothing to register (no debt limit is computed here), and the restos
// a pagar with the net cash at the end of the year.
//
//   TQr_Rel_DemonstratrivoSimplificadoRGF rel(banco);   // _Legislativo for a unit beginning with '1' or 'C'
//   report::emitir(rel, "2", arquivo);
//
// Nothing is read from the books: the RCL values the Anexo III builder left
// in the session, the DTP the RGF Anexo I print left, the cash and restos a
// pagar totals the RGF Anexo V print left (shown only in December), and
// LIMITE_PESSOAL_MAX of the parameters; the limits are Anexo I's own.
// The legislative statement has no debt, guarantee or credit sections and
// prints the RCL adjusted for the personnel limits as its one RCL line.
#include "fiscal/anexos/MolduraFiscal.h"
#include "fiscal/emissao/DespesaPessoal.h"

namespace tavrin {

inline const QString kNadaAResgistrar = QStringLiteral("NADA A RESGISTRAR");

class LayoutSimplificadoRGF : public LayoutFiscal {
public:
    LayoutSimplificadoRGF(db::Database& banco, bool legislativo);

    const LimitesDespesaPessoal& limites() const { return limites_; }

protected:
    void reportStart() override;

private:
    double montarRCL(double y);
    double montarPessoal(double y);
    double montarNadaARegistrar(double y);
    double montarRestos(double y);

    db::Database& banco_;
    bool legislativo_;
    LimitesDespesaPessoal limites_;
    std::vector<report::Element*> rcl_;
    std::array<report::Element*, 4> valoresPessoal_{}, percentuaisPessoal_{};
    report::Element* restos_ = nullptr;
    report::Element* caixa_ = nullptr;
    report::Element* legendaC_ = nullptr;
};

class TQr_Rel_DemonstratrivoSimplificadoRGF : public LayoutSimplificadoRGF {
public:
    explicit TQr_Rel_DemonstratrivoSimplificadoRGF(db::Database& banco);
};

class TQr_Rel_DemonstratrivoSimplificadoRGF_Legislativo : public LayoutSimplificadoRGF {
public:
    explicit TQr_Rel_DemonstratrivoSimplificadoRGF_Legislativo(db::Database& banco);
};

} // namespace tavrin
