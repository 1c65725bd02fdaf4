/*
 * Checks a registry row against the save rules of its table and builds the texts that tell the
 * user why a value is refused. A row arrives as named parameters, is wrapped as a LinhaRegra and
 * goes, with a context made from the current session, through the one shared rule list. Callers
 * can take the failures as data or let conferirGravacaoCadastro show the warning. The helpers in
 * `cadastros` turn small predicates into rules of that list.
 */
#include "registries/RegrasCadastros.h"

#include "core/Contexto.h"
#include "registries/VersoesExercicio.h"

#include "core/Interaction.h"
#include "core/Mensagens.h"
#include "registries/CadastrarReceitaInexistente.h"
#include "registries/RegrasCadastrosInterno.h"

namespace tavrin {

QString msgValorNegativo(const QString& rotulo, const QString& valor)
{
    return QStringLiteral("O campo \"%1\" não aceita valor negativo (%2). Informe um valor de R$ 0,00 ou mais.")
        .arg(rotulo, valor);
}

// The size expected fills %1 and the count typed fills %2, the reverse of the parameter order: (3,
// 4, true) gives "O código tem 4 dígitos (digitados: 3)."
QString msgCodigoComprimento(int digitados, int tamanho, bool digitos)
{
    return (digitos ? QStringLiteral("O código tem %1 dígitos (digitados: %2).")
                    : QStringLiteral("O código tem %1 caracteres (digitados: %2)."))
        .arg(tamanho)
        .arg(digitados);
}

QString msgTipoContaInvalido(const QString& tipo)
{
    return QStringLiteral("Tipo da Conta \"%1\" inválido: escolha de \"1 - Bancária\" a \"7 - Interferencial\".")
        .arg(tipo);
}

QString msgCodigoBancarioCaracteres(const QString& campo, const QString& valor)
{
    return QStringLiteral(
               "Para Conta Bancária o campo %1 leva só dígitos e letras maiúsculas (com \"ZERO A ESQUERDA\"): "
               "\"%2\" tem outros caracteres.")
        .arg(campo, valor);
}

QString msgContaEmpenhosAPagar(const QString& valor)
{
    return QStringLiteral("\"Conta Empenhos a Pagar do Execício\" \"%1\" inválida: \"S\" (Sim) ou \"N\" (Não).")
        .arg(valor);
}

QString msgFonteContaAtiva(const QString& ativa, const QString& fonte, const QString& conta)
{
    // The three values go in by number, not by position in the text, so `ativa` is %1 although the
    // sentence opens with %2.
    return QStringLiteral("A fonte %2 da conta %3 está \"%1\": uma fonte da conta bancária fica \"S\" (ativa) ou "
                          "\"N\" (desativada em \"Desabilitar Fontes\").")
        .arg(ativa, fonte, conta);
}

QString msgUnidadeGestoraNaoCadastrada(const QString& unidade)
{
    return QStringLiteral("A Unidade Gestora %1 não está cadastrada: escolha uma das unidades gestoras da lista.")
        .arg(unidade);
}

regras::ContextoRegra contextoCadastro(db::Database& banco)
{
    // Month first, then a four-digit year: "032024" gives year 2024 and month 3. Text that is not
    // a number becomes 0, which anoMesContexto answers with 0.
    const QString mmaa = ctx().CompetenciaAtual;
    return regras::ContextoRegra{banco, nullptr, mmaa.mid(2, 4).toInt(), mmaa.left(2).toInt(),
                                 ctx().GrupoTrabalho > 0 ? QString::number(ctx().GrupoTrabalho) : QString()};
}

std::optional<regras::FalhaRegra> recusaCadastro(db::Database& banco, const QString& tabela, const db::Params& linha)
{
    return regras::conferirRegras(regras::regrasCadastros(), tabela, contextoCadastro(banco),
                                  regras::LinhaRegra(linha));
}

std::vector<regras::FalhaRegra> recusasCadastro(db::Database& banco, const QString& tabela, const db::Params& linha)
{
    return regras::falhasRegras(regras::regrasCadastros(), tabela, contextoCadastro(banco), regras::LinhaRegra(linha));
}

// True lets the save go on. `colunaRecusada` may be null and is written only on a refusal, so the
// caller must clear it beforehand.
bool conferirGravacaoCadastro(db::Database& banco, const QString& tabela, const db::Params& linha,
                              QString* colunaRecusada)
{
    const auto falha = recusaCadastro(banco, tabela, linha);
    if (!falha)
        return true;
    ui().warning(falha->mensagem, kCaptionSistema);
    if (colunaRecusada)
        *colunaRecusada = falha->coluna;
    return false;
}

} // namespace tavrin

namespace tavrin::regras {

namespace cadastros {

// `recusa` answers true to refuse. A row that does not carry the column passes before the
// predicate runs, and `mensagem` is built only after a refusal. The lambda owns its captures
// because the rule outlives this call.
RegraGravacao regraColuna(const QString& tabela, const QString& nome, const QString& coluna, Recusa recusa,
                          Mensagem mensagem)
{
    return {tabela, nome,
            [coluna, recusa = std::move(recusa),
             mensagem = std::move(mensagem)](const ContextoRegra& c, const LinhaRegra& l) -> std::optional<FalhaRegra> {
                if (!l.campo(coluna) || !recusa(c, l))
                    return std::nullopt;
                return falhaColuna(l, coluna, mensagem(c, l));
            }};
}

RegraGravacao regraColuna(const QString& tabela, const QString& nome, const QString& coluna,
                          std::function<bool(const LinhaRegra&)> recusa, const QString& mensagem)
{
    return regraColuna(
        tabela, nome, coluna,
        [recusa = std::move(recusa)](const ContextoRegra&, const LinhaRegra& l) { return recusa(l); },
        [mensagem](const ContextoRegra&, const LinhaRegra&) { return mensagem; });
}

// True when the text fits, the empty text included; given as a `recusa` it therefore refuses the
// short texts, not the long ones.
std::function<bool(const LinhaRegra&)> ateCaracteres(const QString& coluna, int n)
{
    return [coluna, n](const LinhaRegra& l) { return l.texto(coluna).size() <= n; };
}

std::function<bool(const LinhaRegra&)> vazia(const QString& coluna)
{
    return [coluna](const LinhaRegra& l) { return l.texto(coluna).isEmpty(); };
}

// With n = 4, "0012" gives false while "012" and "00A2" give true. The length test is needed
// because soDigitos accepts an empty text.
std::function<bool(const LinhaRegra&)> naoDigitos(const QString& coluna, int n)
{
    return [coluna, n](const LinhaRegra& l) {
        const QString t = l.texto(coluna);
        return t.size() != n || !soDigitos(t);
    };
}

// Compares with '0' to '9' directly, since QChar::isDigit would also accept digits of other
// scripts.
bool soDigitos(const QString& texto)
{
    for (const QChar ch : texto)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

// Year 2024 and month 3 give 202403, so periods compare as plain integers; 0 means no valid
// period.
int anoMesContexto(const ContextoRegra& contexto)
{
    if (contexto.ano <= 0 || contexto.mes < 1 || contexto.mes > 12)
        return 0;
    return contexto.ano * 100 + contexto.mes;
}

} // namespace cadastros

// Applies only to TIPOCONTA "2" with a ten-character NREC; other rows pass without a lookup. The
// version comes from the exercise, not from the row, and the message repeats the one searched.
std::optional<FalhaRegra> receitaSemNaturezaStn(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString codigo = l.texto(u"NREC");
    if (l.texto(u"TIPOCONTA") != u"2" || codigo.size() != 10)
        return std::nullopt;
    const int versao = versaoReceitaDoExercicio();
    if (!naturezaStnDaReceita(c.banco, codigo, versao, c.transacao).isEmpty())
        return std::nullopt;
    return FalhaRegra{QStringLiteral("conta.receita-com-natureza-stn"), QStringLiteral("NREC"), codigo,
                      msgReceitaSemNaturezaStn(codigo, versao)};
}

const std::vector<RegraGravacao>& regrasCadastros()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Rules keep the order of the groups below.
    static const std::vector<RegraGravacao> regras = [] {
        std::vector<RegraGravacao> r;
        for (const auto& parte : {cadastros::regrasPlanoContas(), cadastros::regrasLicitacoes(),
                                  cadastros::regrasCredoresPatrimonio(), cadastros::regrasTabelasCadastro()})
            r.insert(r.end(), parte.begin(), parte.end());
        return r;
    }();
    return regras;
}

} // namespace tavrin::regras
