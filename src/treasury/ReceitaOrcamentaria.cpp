#include "treasury/ReceitaOrcamentaria.h"

#include "core/Interaction.h"

namespace tavrin {

namespace {

void erro(const QString& texto)
{
    ui().message(kCaptionSistema, texto, MsgIcon::Error);
}

} // namespace

std::vector<int> salvarReceitaOrcamentaria(db::Database& banco, const EntradaReceita& e, const OperadorCaixa& op,
                                           QString* listaImpressao, const std::function<void(int)>& aposLinha)
{
    if (listaImpressao)
        listaImpressao->clear();
    // Each own check shows its message; then the required-fields message.
    const QStringList proprias = checarReceita(e.codReceita, e.tipoLanRec, e.fonte);
    for (const QString& m : proprias)
        erro(m);
    const bool faltando = e.chave == 0 || e.conta == 0 || e.codReceita.isEmpty() || e.fornecedor.isEmpty() ||
                          e.ftExercicio == 0 || !e.data.isValid() || e.valor <= Currency() || e.historico.size() <= 5 ||
                          e.fonte.isEmpty() || e.detalheFt.isEmpty();
    if (!proprias.isEmpty() || faltando) {
        erro(kMsgCampoObrigatorio);
        return {};
    }
    if (!ui().question(kCaptionSistema, QStringLiteral("Confirmar a Gravação?")))
        return {};
    // Leaving the date only warns; the save holds to both date rules.
    for (const QString& m : {checarDataCompetencia(e.data, op.competencia), checarDataFutura(e.data, op.hoje)})
        if (!m.isEmpty()) {
            erro(m);
            return {};
        }

    LinhaCaixa linha{{"CHAVE", e.chave},
                     {"CODCONTA", e.conta},
                     {"TPLANCAMENTO", e.tpLancamento},
                     {"CODRECEITA", e.codReceita},
                     {"DATAMOV", e.data},
                     {"VALOR", e.valor},
                     {"FORNECEDOR", e.fornecedor},
                     {"RD", 1},
                     {"OE", 1},
                     {"DC", QStringLiteral("+")},
                     {"DOC", e.doc},
                     {"DOC_DEBAUT", e.docDebAut},
                     {"COMPLEMENTO", e.complemento},
                     {"HISTORICO", e.historico},
                     {"RETENCAO", QStringLiteral("N")},
                     {"TPPAGO", e.fonte},
                     {"MMAA", op.competencia},
                     {"COMPETENCIA_REF", op.competencia},
                     {"DATACAD", op.hoje},
                     {"OPERADOR", op.cpf},
                     {"NOME_EMITENTE", op.nome.left(15)},
                     {"TIPO_LAN_REC", e.tipoLanRec},
                     {"FT_EXERCICIO", e.ftExercicio},
                     {"DETALHE_FT", e.detalheFt}};

    std::vector<FonteReceita> fontes;
    if (e.tipoLanRec == 1) {
        const auto recusadas = fontesDaReceita(banco, e.codReceita, op.versaoReceita, e.conta, false);
        if (!recusadas.empty()) {
            ui().message(kCaptionSistema, mensagemFontesNaoAceitas(recusadas), MsgIcon::Warning);
        } else {
            const auto aceitas = fontesDaReceita(banco, e.codReceita, op.versaoReceita, e.conta, true);
            if (distribuivel(aceitas) && ui().question(kCaptionSistema, kPerguntaDistribuir))
                fontes = aceitas;
        }
    }

    std::vector<int> codigos;
    try {
        codigos = gravarReceita(banco, linha, fontes, aposLinha);
    } catch (const RecusaCaixa& r) {
        erro(r.texto());
        return {};
    } catch (const std::exception&) {
        if (fontes.empty())
            throw;
        erro(kMsgErroDistribuicao);
        return {};
    }
    if (listaImpressao) {
        QStringList textos;
        for (int c : codigos)
            textos << QString::number(c);
        *listaImpressao = textos.join(QStringLiteral(", "));
    }
    return codigos;
}

} // namespace tavrin
