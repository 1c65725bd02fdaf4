#include "fiscal/emissao/TQr_Rel_Funcao_Subfuncao_Fonte.h"

#include "core/Contexto.h"
#include "fiscal/anexos/AnexoII_FuncaoSubfuncao.h"
#include "fiscal/anexos/TQr_Rel_Funcao_Subfuncao_Anexo2.h"
#include "fiscal/emissao/DespesaFuncaoSubfuncaoFonte.h"

namespace tavrin {

using namespace report;

namespace {

// The check report prints the header alone: no report or budget line, no
// legal reference, no system line, note or signatures.
DescricaoMoldura molduraConferencia()
{
    DescricaoMoldura d;
    d.cabecalho = d.fechamento = FormaFiscal::RREO;
    d.rotuloPeriodo = kRotuloBimestreEspacado;
    return d;
}

} // namespace

TQr_Rel_Funcao_Subfuncao_Fonte::TQr_Rel_Funcao_Subfuncao_Fonte(db::Database& banco, const ValoresAnexoII& totais)
    : LayoutFiscal(banco, kTituloDespesaFuncaoSubfuncaoFonte, molduraConferencia(), PageSetup::a4Landscape()),
      totais_(totais)
{
    documentName = QStringLiteral("TQr_Rel_Funcao_Subfuncao_Fonte");
    // Every version's captions, those of the version in force last (they win).
    fontes_ = registroCodigos(banco, QStringLiteral("select CODIGO, DESCR from TBFONTE order by VERSAO"));
    const QHash<QString, QString> vigentes =
        registroCodigos(banco, QStringLiteral("select CODIGO, DESCR from TBFONTE where VERSAO = :versao"),
                        {{"versao", ctx().VersaoFonte.toInt()}});
    for (auto it = vigentes.cbegin(); it != vigentes.cend(); ++it)
        fontes_.insert(it.key(), it.value());

    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    ColunasAnexoII::cabecalho(columnHeader, page.contentWidth(), 1, QStringLiteral("FUNÇÃO/SUBFUNÇÃO/FONTE"));
    detail.name = QStringLiteral("Detalhe");
    const ColunasAnexoII colunas(banco, detail, *this, descricao_, totais_);
    colunas.regua()->name = QStringLiteral("QRShapeDelimitador");
    detail.beforePrint = [this, colunas](Band& band) {
        Element* regua = colunas.regua();
        const QString funcao = row()[QStringLiteral("FUNCAO")].asString().trimmed();
        const QString subfuncao = row()[QStringLiteral("SUBFUNCAO")].asString().trimmed();
        const QString fonte = row()[QStringLiteral("FONTE")].asString().trimmed();
        // The rule stands above every função row and line III, never above the first row.
        descricao_ = colunas.legendaFuncao(row(), primeira_);
        primeira_ = false;
        const bool linhaTotal = funcao == kFuncaoIntra || funcao == kFuncaoTotal;
        if (!linhaTotal && subfuncao != kSubfuncaoTotal) {
            regua->visible = false;
            descricao_.clear();
            if (colunas.subfuncoes().contains(subfuncao))
                descricao_ =
                    QStringLiteral("      ") + subfuncao + QStringLiteral("  ") + colunas.subfuncoes().value(subfuncao);
        }
        // A fonte row shows its own caption, or none when the fonte is not in the registry.
        if (!linhaTotal && fonte != kSubfuncaoTotal) {
            regua->visible = false;
            descricao_ = fontes_.contains(fonte)
                             ? QStringLiteral("         ") + fonte + QStringLiteral("  ") + fontes_.value(fonte)
                             : QString();
        }
        colunas.destacar(band, row());
    };
}

void TQr_Rel_Funcao_Subfuncao_Fonte::reportStart()
{
    LayoutFiscal::reportStart();
    primeira_ = true;
}

} // namespace tavrin
