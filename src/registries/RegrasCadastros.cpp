#include "registries/RegrasCadastros.h"

#include "core/Contexto.h"
#include "core/CpfCnpj.h"
#include "core/Interaction.h"
#include "core/Mensagens.h"
#include "registries/CadastrarReceitaInexistente.h"
#include "registries/CadastroFornecedor.h"
#include "registries/CadastroObra.h"
#include "registries/PlanoContas.h"
#include "registries/RegrasGravacao.h"

namespace tavrin {

QString msgValorNegativo(const QString& rotulo, const QString& valor)
{
    return QStringLiteral("O campo \"%1\" não aceita valor negativo (%2). Informe um valor de R$ 0,00 ou mais.")
        .arg(rotulo, valor);
}

QString msgTipoContaInvalido(const QString& tipo)
{
    return QStringLiteral("Tipo da Conta \"%1\" inválido: escolha de \"1 - Bancária\" a \"7 - Interferencial\".")
        .arg(tipo);
}

bool conferirGravacaoCadastro(db::Database& banco, const QString& tabela, const db::Params& linha,
                              QString* colunaRecusada)
{
    const QString mmaa = ctx().CompetenciaAtual;
    const regras::ContextoRegra contexto{banco, nullptr, mmaa.mid(2, 4).toInt(), mmaa.left(2).toInt(),
                                         ctx().GrupoTrabalho > 0 ? QString::number(ctx().GrupoTrabalho) : QString()};
    const auto falha = regras::conferirRegras(regras::regrasCadastros(), tabela, contexto, regras::LinhaRegra(linha));
    if (!falha)
        return true;
    ui().warning(falha->mensagem, kCaptionSistema);
    if (colunaRecusada)
        *colunaRecusada = falha->coluna;
    return false;
}

} // namespace tavrin

namespace tavrin::regras {

namespace {

// An amount of the row that the window takes only at zero or above.
RegraGravacao semNegativo(const char* tabela, const char* nome, const char* coluna, const char* rotulo)
{
    const QString c = QString::fromLatin1(coluna), r = QString::fromUtf8(rotulo);
    return {QString::fromLatin1(tabela), QString::fromLatin1(nome),
            [c, r](const ContextoRegra&, const LinhaRegra& l) -> std::optional<FalhaRegra> {
                const auto v = l.valor(c);
                if (!v || *v >= Currency())
                    return std::nullopt;
                return FalhaRegra{QString(), c, v->format(), msgValorNegativo(r, v->format())};
            }};
}

std::optional<FalhaRegra> valorOrcadoObra(const ContextoRegra&, const LinhaRegra& l)
{
    const auto v = l.valor(u"VLORCADO");
    if (!v || *v > Currency())
        return std::nullopt;
    return FalhaRegra{QString(), QStringLiteral("VLORCADO"), v->format(), kMsgInformeValorOrcado};
}

// A person's document is "000" + CPF, a company's its CNPJ; each with its
// check digits.
std::optional<FalhaRegra> documentoCredor(const ContextoRegra&, const LinhaRegra& l)
{
    if (!l.tem(u"CPFCNPJ"))
        return std::nullopt;
    const QString doc = l.texto(u"CPFCNPJ");
    if (auto m = falhaDocumentoCredor(doc, l.texto(u"TIPOCREDOR")))
        return FalhaRegra{QString(), QStringLiteral("CPFCNPJ"), doc, *m};
    return std::nullopt;
}

std::optional<FalhaRegra> tipoConta(const ContextoRegra&, const LinhaRegra& l)
{
    const QString tipo = l.texto(u"TIPOCONTA");
    if (!l.tem(u"TIPOCONTA") || (tipo.size() == 1 && tipo >= u"1" && tipo <= u"7"))
        return std::nullopt;
    return FalhaRegra{QString(), QStringLiteral("TIPOCONTA"), tipo, msgTipoContaInvalido(tipo)};
}

std::optional<FalhaRegra> codigosBancarios(const ContextoRegra&, const LinhaRegra& l)
{
    if (l.texto(u"TIPOCONTA") != u"1")
        return std::nullopt;
    const std::pair<const char*, int> tamanhos[] = {{"BANCO", 3}, {"AGENCIA", 6}, {"CONTA", 12}};
    for (const auto& [coluna, tamanho] : tamanhos) {
        const QString c = QString::fromLatin1(coluna);
        if (l.texto(c).size() != tamanho)
            return FalhaRegra{QString(), c, l.texto(c), kMsgZerosAEsquerda};
    }
    return std::nullopt;
}

} // namespace

std::optional<FalhaRegra> receitaSemNaturezaStn(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString codigo = l.texto(u"NREC");
    if (l.texto(u"TIPOCONTA") != u"2" || codigo.size() != 10)
        return std::nullopt;
    const int versao = ctx().VersaoReceita.toInt();
    if (!naturezaStnDaReceita(c.banco, codigo, versao, c.transacao).isEmpty())
        return std::nullopt;
    return FalhaRegra{QStringLiteral("conta.receita-com-natureza-stn"), QStringLiteral("NREC"), codigo,
                      msgReceitaSemNaturezaStn(codigo, versao)};
}

const std::vector<RegraGravacao>& regrasCadastros()
{
    static const std::vector<RegraGravacao> regras = {
        {QStringLiteral("TBFORNEC"), QStringLiteral("fornecedor.cpf-cnpj"), documentoCredor},
        {QStringLiteral("TBPCONTAS"), QStringLiteral("conta.tipo"), tipoConta},
        {QStringLiteral("TBPCONTAS"), QStringLiteral("conta.banco-agencia-conta"), codigosBancarios},
        semNegativo("TBLICITACAO", "licitacao.valor", "VALOR", "Valor Licitado"),
        semNegativo("TBLICIFORNEC", "participante.valor", "VALOR", "Valor Contratado R$"),
        semNegativo("TBLICIFORNEC", "participante.valor-ano-anterior", "VALOR_ANO_ANTERIOR",
                    "Valor (anos anteriores) R$"),
        semNegativo("TBCONTRATO", "contrato.valor", "VALOR", "Valor Contratado R$"),
        semNegativo("TBADITIVOLICI", "aditivo.valor", "VALOR", "Valor do Aditivo"),
        {QStringLiteral("TBOBRA"), QStringLiteral("obra.valor-orcado"), valorOrcadoObra},
        semNegativo("TBBENS", "bem.valor", "VALOR", "Valor*"),
    };
    return regras;
}

} // namespace tavrin::regras
