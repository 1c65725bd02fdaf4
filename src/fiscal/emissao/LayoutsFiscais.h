#pragma once
// The statements printed with nothing to report: RREO Anexo X (projeção
// atuarial do RPPS) and Anexo XIII (parcerias público-privadas) with
// "NADA A REGISTRAR", and RGF Anexos II (dívida consolidada líquida), III
// (garantias e contragarantias) and IV (operações de crédito), every line
// of the statement with "SEM MOVIMENTO" in the value area. One layout
// serves every exercise; only the frame's captions, period and note change.
//
//   TQr_REO_AnexoX_ProjecaoAtuarialRPPS rel(banco);
//   report::emitir(rel, "2", pasta + "/DEMONSTRATIVO DA PROJEÇÃO ATUARIAL DO RPPS_032021.pdf");
#include "fiscal/anexos/MolduraFiscal.h"

#include <memory>

namespace tavrin {

inline const QString kTituloAnexoX = QStringLiteral("DEMONSTRATIVO DA PROJEÇÃO ATUARIAL DO RPPS");
inline const QString kTituloAnexoXIII = QStringLiteral("DEMONSTRATIVO DAS PARCERIAS PÚBLICO PRIVADAS");
inline const QString kTituloRGFAnexoII = QStringLiteral("DEMONSTRATIVO DA DÍVIDA CONSOLIDADA LÍQUIDA");
inline const QString kTituloRGFAnexoIII = QStringLiteral("DEMONSTRATIVO DAS GARANTIAS E CONTRAGARANTIAS DE VALORES");
inline const QString kTituloRGFAnexoIV = QStringLiteral("DEMONSTRATIVO DAS OPERAÇÕES DE CRÉDITO");

inline const QString kNadaARegistrar = QStringLiteral("NADA A REGISTRAR");
inline const QString kSemMovimentoRGF = QStringLiteral("SEM MOVIMENTO");

class TQr_REO_AnexoX_ProjecaoAtuarialRPPS : public LayoutFiscal {
public:
    explicit TQr_REO_AnexoX_ProjecaoAtuarialRPPS(db::Database& banco);
};

class TQr_REO_AnexoXIII_ParceriasPublicoPrivadas : public LayoutFiscal {
public:
    explicit TQr_REO_AnexoXIII_ParceriasPublicoPrivadas(db::Database& banco);
};

class TQr_Rel_DemonstrativoDividaConsolidadaLiquida : public LayoutFiscal {
public:
    explicit TQr_Rel_DemonstrativoDividaConsolidadaLiquida(db::Database& banco);
};

class TQr_Rel_DemonstratrivoGarantiasContragarantiasValores : public LayoutFiscal {
public:
    explicit TQr_Rel_DemonstratrivoGarantiasContragarantiasValores(db::Database& banco);
};

class TQr_Rel_DemonstratrivoOperacoesCredito : public LayoutFiscal {
public:
    explicit TQr_Rel_DemonstratrivoOperacoesCredito(db::Database& banco);
};

} // namespace tavrin
