#include "interchange/ReferenciasImportacao.h"

#include "core/Contexto.h"
#include "db/Query.h"
#include "interchange/ImportacaoIntercambio.h"
#include "interchange/LeituraImportacao.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace tavrin::intercambio {

namespace {

// Which rows of a file name a reference; null: every row.
using Quando = bool (*)(const db::Params&);

struct Referencia {
    QString arquivo;
    QStringList campos;  // the fields that name it
    QString tabela;      // where it must be
    QStringList colunas; // the columns of `tabela` they match, one by one
    QString oQue;        // what it is, for the refusal
    Quando quando = nullptr;
    // Besides: ":FIELD" a field of the row, ":VERSAO_RECEITA" the working
    // revenue edition.
    QString alem = {};
};

qint64 inteiroDaLinha(const db::Params& linha, QStringView coluna)
{
    const db::Value v = leitura::valorImportado(linha, coluna);
    return v.isNull() ? -1 : v.asInteger();
}

// An opening row (RD 0) may carry no counterpart account (CHAVE 0).
bool comContrapartida(const db::Params& l)
{
    return inteiroDaLinha(l, u"RD") != 0 || inteiroDaLinha(l, u"CHAVE") != 0;
}

// CODRECEITA is a revenue code on a budget row and an extra-budget code
// (of revenue for RD 1, of expense for RD 2) on an extra-budget one; on any
// other row (an opening, a transfer, an accounting entry) a code given is a
// revenue code all the same.
bool movimentoOrcamentario(const db::Params& l)
{
    return inteiroDaLinha(l, u"OE") == 1;
}

bool movimentoExtraorcamentario(const db::Params& l)
{
    return inteiroDaLinha(l, u"OE") == 2;
}

bool movimentoSemReceita(const db::Params& l)
{
    return !movimentoOrcamentario(l) && !movimentoExtraorcamentario(l);
}

// In the readers' order, and each file's in the order they are looked up:
// the first one missing is the refusal.
const std::vector<Referencia>& referencias()
{
    const QStringList classificacao = {u"ORGAO"_s, u"FUNCAO"_s, u"SUBFUNCAO"_s, u"PROGRAMA"_s,
                                       u"ACAO"_s,  u"NDESP"_s,  u"FONTE"_s};
    const QStringList dotacao = classificacao + QStringList{u"ANOLOA"_s};
    const QStringList classificacaoAno = classificacao + QStringList{u"ANO"_s};
    const QStringList codigo = {u"CODIGO"_s};
    const QStringList numero = {u"NUMERO"_s};
    const QStringList cpfCnpj = {u"CPFCNPJ"_s};
    const QStringList divida = {u"ID_DIVIDA"_s};
    const QStringList licitacao = {u"NUMERO"_s, u"TIPOLICI"_s, u"UND_GESTORA"_s};
    const QStringList participante = licitacao + QStringList{u"FORNECEDOR"_s};
    const QString receita = u"VERSAO = :VERSAO_RECEITA"_s;
    static const std::vector<Referencia> r = {
        {u"LOADESPESA"_s, {u"ORGAO"_s}, u"TBORGAO"_s, codigo, u"o órgão da dotação"_s},
        {u"LOADESPESA"_s, {u"NDESP"_s}, u"TBNDESP"_s, codigo, u"a natureza da despesa da dotação"_s},
        {u"LOADESPESA"_s, {u"FONTE"_s}, u"TBFONTE"_s, codigo, u"a fonte da dotação"_s},
        {u"DECRETO"_s, classificacaoAno, u"TBLOADESPESAS"_s, dotacao, u"a dotação do decreto"_s},
        {u"REMANEJAMENTO"_s, classificacaoAno, u"TBLOADESPESAS"_s, dotacao, u"a dotação do remanejamento"_s},
        {u"FONTE_CONTA"_s, {u"TPPAGO"_s}, u"TBFONTE"_s, codigo, u"a fonte da conta"_s},
        {u"RECEITA_CONTA"_s,
         {u"RECEITA"_s},
         u"TBRECEITA"_s,
         codigo,
         u"o código de receita da conta, versão %1 da receita"_s,
         nullptr,
         receita},
        // A participant and an amendment are of a procurement the set or the
        // year holds, and of a creditor; the amendment also of a participant
        // (the window amends a participant's contract).
        {u"FORNECLICITACAO"_s, {u"FORNECEDOR"_s}, u"TBFORNEC"_s, cpfCnpj, u"o credor do participante"_s},
        {u"ADITIVOLICITACAO"_s,
         {u"LICITACAO"_s, u"TIPOLICI"_s, u"UND_GESTORA"_s},
         u"TBLICITACAO"_s,
         licitacao,
         u"a licitação do aditivo"_s},
        {u"ADITIVOLICITACAO"_s, {u"FORNECEDOR"_s}, u"TBFORNEC"_s, cpfCnpj, u"o credor do aditivo"_s},
        {u"ADITIVOLICITACAO"_s,
         {u"LICITACAO"_s, u"TIPOLICI"_s, u"UND_GESTORA"_s, u"FORNECEDOR"_s},
         u"TBLICIFORNEC"_s,
         participante,
         u"o participante da licitação que o aditivo altera"_s},
        {u"BENS"_s, {u"PCONTAS"_s}, u"TBPCONTAS"_s, codigo, u"a conta do bem"_s},
        {u"DIVIDACONSOLIDADA"_s, {u"FORNECEDOR"_s}, u"TBFORNEC"_s, cpfCnpj, u"o credor da dívida"_s},
        {u"EMPENHO"_s, {u"FORNECEDOR"_s}, u"TBFORNEC"_s, cpfCnpj, u"o credor do empenho"_s},
        {u"EMPENHO"_s, {u"ORGAO"_s}, u"TBORGAO"_s, codigo, u"o órgão do empenho"_s},
        {u"EMPENHO"_s, {u"NDESP"_s}, u"TBNDESP"_s, codigo, u"a natureza da despesa do empenho"_s},
        {u"EMPENHO"_s, {u"FONTE"_s}, u"TBFONTE"_s, codigo, u"a fonte do empenho"_s},
        {u"EMPENHO"_s, dotacao, u"TBLOADESPESAS"_s, dotacao, u"a dotação do empenho"_s},
        {u"EMPENHO"_s, {u"TPSERVICO"_s}, u"TBTPSERVICODESP"_s, codigo, u"o tipo de serviço do empenho"_s},
        // What the commitment window picks from the registries' lists: the
        // procurement its creditor won, the work, the asset, the agreement,
        // the consolidated debt.
        {u"EMPENHO"_s,
         {u"NUMEROLICI"_s, u"TPLICI"_s, u"UND_GESTORA_LICI"_s},
         u"TBLICITACAO"_s,
         licitacao,
         u"a licitação do empenho"_s},
        {u"EMPENHO"_s,
         {u"NUMEROLICI"_s, u"TPLICI"_s, u"UND_GESTORA_LICI"_s, u"FORNECEDOR"_s},
         u"TBLICIFORNEC"_s,
         participante,
         u"o credor do empenho entre os participantes da licitação"_s},
        {u"EMPENHO"_s, {u"NUMEROOBRA"_s}, u"TBOBRA"_s, numero, u"a obra do empenho"_s},
        {u"EMPENHO"_s, {u"NUMEROBENS"_s}, u"TBBENS"_s, codigo, u"o bem do empenho"_s},
        {u"EMPENHO"_s, {u"CONVENIO"_s}, u"TBCONVENIO"_s, numero, u"o convênio do empenho"_s},
        {u"EMPENHO"_s,
         {u"DIVIDACONSOLIDADA"_s},
         u"TBDIVIDACONSOLIDADA"_s,
         divida,
         u"a dívida consolidada do empenho"_s},
        // A resto a pagar's classification, fonte and creditor, as its
        // register's window checks them (the appropriation is of its year).
        {u"RESTOSAPG"_s, {u"ORGAO"_s}, u"TBORGAO"_s, codigo, u"o órgão dos restos a pagar"_s},
        {u"RESTOSAPG"_s, {u"FUNCAO"_s}, u"TBFUNCAO"_s, codigo, u"a função dos restos a pagar"_s},
        {u"RESTOSAPG"_s, {u"SUBFUNCAO"_s}, u"TBSUBFUNCAO"_s, codigo, u"a subfunção dos restos a pagar"_s},
        {u"RESTOSAPG"_s, {u"PROGRAMA"_s}, u"TBPROGRAMA"_s, codigo, u"o programa dos restos a pagar"_s},
        {u"RESTOSAPG"_s, {u"ACAO"_s}, u"TBACAO"_s, codigo, u"a ação dos restos a pagar"_s},
        {u"RESTOSAPG"_s, {u"NDESP"_s}, u"TBNDESP"_s, codigo, u"a natureza da despesa dos restos a pagar"_s},
        {u"RESTOSAPG"_s, {u"FONTE"_s}, u"TBFONTE"_s, codigo, u"a fonte dos restos a pagar"_s},
        {u"RESTOSAPG"_s, {u"FORNECEDOR"_s}, u"TBFORNEC"_s, cpfCnpj, u"o credor dos restos a pagar"_s},
        {u"RESTOSAPG"_s,
         {u"DIVIDACONSOLIDADA"_s},
         u"TBDIVIDACONSOLIDADA"_s,
         divida,
         u"a dívida consolidada dos restos a pagar"_s},
        {u"CONCILIACAO"_s, {u"PCONTAS"_s}, u"TBPCONTAS"_s, codigo, u"a conta bancária do item de conciliação"_s},
        {u"CAIXA"_s, {u"CODCONTA"_s}, u"TBPCONTAS"_s, codigo, u"a conta bancária do movimento"_s},
        {u"CAIXA"_s,
         {u"CHAVE"_s},
         u"TBPCONTAS"_s,
         codigo,
         u"a conta de contrapartida do movimento"_s,
         comContrapartida},
        {u"CAIXA"_s, {u"TPPAGO"_s}, u"TBFONTE"_s, codigo, u"a fonte do movimento"_s},
        {u"CAIXA"_s, {u"FORNECEDOR"_s}, u"TBFORNEC"_s, cpfCnpj, u"o credor ou contribuinte do movimento"_s},
        {u"CAIXA"_s,
         {u"CODRECEITA"_s},
         u"TBRECEITA"_s,
         codigo,
         u"o código da receita orçamentária do movimento, versão %1 da receita"_s,
         movimentoOrcamentario,
         receita},
        {u"CAIXA"_s,
         {u"CODRECEITA"_s},
         u"TBRECDESP_EXTRA"_s,
         codigo,
         u"o código extraorçamentário do movimento"_s,
         movimentoExtraorcamentario,
         u"TIPO = :RD"_s},
        {u"CAIXA"_s,
         {u"CODRECEITA"_s},
         u"TBRECEITA"_s,
         codigo,
         u"o código de receita do movimento, versão %1 da receita"_s,
         movimentoSemReceita,
         receita},
    };
    return r;
}

// The revenue edition the session works under; the program's default
// before one is chosen.
int versaoReceita()
{
    const int versao = ctx().VersaoReceita.toInt();
    return versao > 0 ? versao : kVersaoReceitaPadrao;
}

} // namespace

QString ReferenciasImportacao::ausente(QStringView arquivo, const db::Params& linha)
{
    for (const Referencia& r : referencias()) {
        if (arquivo != r.arquivo || (r.quando && !r.quando(linha)))
            continue;
        // The fields that name it, "FIELD = value"; an empty one names nothing.
        QStringList nomeados, condicao;
        db::Params parametros;
        bool vazio = false;
        for (qsizetype i = 0; i < r.campos.size() && !vazio; ++i) {
            const db::Value v = leitura::valorImportado(linha, r.campos[i]);
            vazio = v.isNull() || v.asString().trimmed().isEmpty();
            if (vazio)
                break;
            nomeados << r.campos[i] + u" = "_s + v.asString().trimmed();
            condicao << r.colunas[i] + u" = :p"_s + QString::number(i);
            parametros.emplace_back(u"p"_s + QString::number(i), v);
        }
        if (vazio)
            continue;
        QStringList marcas;
        db::convertNamedParams(r.alem, &marcas);
        for (const QString& m : marcas)
            parametros.emplace_back(m, m == u"VERSAO_RECEITA" ? db::Value(versaoReceita())
                                                              : leitura::valorImportado(linha, m));
        if (!r.alem.isEmpty())
            condicao << r.alem;
        const QString sql = u"select count(*) from %1 where %2"_s.arg(r.tabela, condicao.join(u" and "));
        QStringList chave{sql};
        for (const auto& [nome, valor] : parametros)
            chave << valor.asString();
        const QString lembrada = chave.join(u'\x1f');
        if (encontradas_.contains(lembrada))
            continue;
        if (banco_.value(sql, parametros, &t_).asInteger() > 0) {
            encontradas_.insert(lembrada);
            continue;
        }
        // A revenue code is looked up in the edition the session works under.
        const QString oQue = r.oQue.contains(u"%1") ? r.oQue.arg(versaoReceita()) : r.oQue;
        return u"a linha se refere a %1, que não existe em %2 nem veio nos arquivos (%3)"_s.arg(nomeados.join(u", "),
                                                                                                r.tabela, oQue);
    }
    return {};
}

namespace {

// The rows that name an appropriation (its year is a commitment's ANOLOA, a
// decree's and a reallocation's ANO), the latest month first.
const QString kSqlUsosDotacao = uR"(
select first 1 TIPO, NUMERO, MMAA from (
  select cast('o empenho' as varchar(20)) as TIPO, cast(NEMP as varchar(20)) as NUMERO, MMAA from TBEMPENHO
   where ORGAO = :ORGAO and FUNCAO = :FUNCAO and SUBFUNCAO = :SUBFUNCAO and PROGRAMA = :PROGRAMA and ACAO = :ACAO
     and NDESP = :NDESP and FONTE = :FONTE and ANOLOA = :ANOLOA
  union all
  select 'o decreto', NUMERO, MMAA from TBDECRETO
   where ORGAO = :ORGAO and FUNCAO = :FUNCAO and SUBFUNCAO = :SUBFUNCAO and PROGRAMA = :PROGRAMA and ACAO = :ACAO
     and NDESP = :NDESP and FONTE = :FONTE and ANO = :ANOLOA
  union all
  select 'o remanejamento', cast(CODIGO as varchar(20)), MMAA from TBREMANEJAMENTO
   where ORGAO = :ORGAO and FUNCAO = :FUNCAO and SUBFUNCAO = :SUBFUNCAO and PROGRAMA = :PROGRAMA and ACAO = :ACAO
     and NDESP = :NDESP and FONTE = :FONTE and ANO = :ANOLOA
) order by substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2) desc)"_s;

} // namespace

QSet<QString> dotacoesAno(db::Database& banco, db::Transaction& transacao)
{
    return leitura::chavesTabela(banco, transacao, u"TBLOADESPESAS"_s,
                                 leitura::chaveTabelaImportada(u"TBLOADESPESAS"_s));
}

QString dotacaoRemovidaEmUso(db::Database& banco, db::Transaction& transacao, const QSet<QString>& antes)
{
    QStringList removidas = QSet<QString>(antes).subtract(dotacoesAno(banco, transacao)).values();
    removidas.sort();
    const QStringList colunas = leitura::chaveTabelaImportada(u"TBLOADESPESAS"_s);
    for (const QString& chave : removidas) {
        const QStringList valores = chave.split(u'\x1f');
        db::Params p;
        QStringList nomeados;
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            nomeados << colunas[i] + u" = "_s + valores.value(i);
            p.emplace_back(colunas[i], valores.value(i));
        }
        db::Query q(banco, &transacao);
        q.setSql(kSqlUsosDotacao);
        q.bind(p);
        q.open();
        if (q.eof())
            continue;
        const QString mmaa = q.field(2).asString().trimmed();
        return u"a importação excluiu a dotação %1, que o arquivo não trouxe de volta, e %2 %3 de %4/%5 a usa"_s.arg(
            nomeados.join(u", "), q.field(0).asString().trimmed(), q.field(1).asString().trimmed(), mmaa.left(2),
            mmaa.mid(2));
    }
    return {};
}

namespace {

// Rows of other months that name a row of the competência, driven from the
// competência's rows through the keys' indexes.
const QString kSqlReferenciasOutroMes = uR"(
select first 1 MMAA, TIPO from (
  select x.MMAA, cast('anulação de empenho' as varchar(40)) as TIPO
    from TBEMPENHO e join TBESTORNOEMP x on x.EMPENHO = e.NEMP where e.MMAA = :c and x.MMAA <> :c
  union all
  select x.MMAA, 'liquidação de empenho'
    from TBEMPENHO e join TBLIQUIDACAO x on x.EMPENHO = e.NEMP where e.MMAA = :c and x.MMAA <> :c
  union all
  select x.MMAA, 'pagamento de empenho'
    from TBEMPENHO e join TBCAIXA x on x.NEMP = e.NEMP where e.MMAA = :c and x.MMAA <> :c
  union all
  select x.MMAA, 'estorno de liquidação'
    from TBLIQUIDACAO q join TBESTORNOLIQ x on x.EMPENHO = q.EMPENHO and x.PARCELA = q.PARCELA
   where q.MMAA = :c and x.MMAA <> :c
  union all
  select x.MMAA, 'cancelamento de restos a pagar'
    from TBRESTOSAPG r join TBCANCEL_RESTOS x on x.NEMP = r.NEMP and x.ANO = r.ANO where r.MMAA = :c and x.MMAA <> :c
  union all
  select x.MMAA, 'liquidação de restos a pagar'
    from TBRESTOSAPG r join TBLIQUIDACAO_RP x on x.EMPENHO = r.NEMP and x.ANO = r.ANO
   where r.MMAA = :c and x.MMAA <> :c
  union all
  select x.MMAA, 'pagamento de restos a pagar'
    from TBRESTOSAPG r join TBCAIXA x on x.NEMP_RP = r.NEMP and x.ANO_RP = r.ANO where r.MMAA = :c and x.MMAA <> :c
) order by substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2) desc)"_s;

QString mesAno(const QString& competencia)
{
    return competencia.left(2) + u'/' + competencia.mid(2, 4);
}

} // namespace

std::optional<ReferenciaOutroMes> referenciaOutroMes(db::Database& banco, db::Transaction& transacao,
                                                     const QString& competencia)
{
    db::Query q(banco, &transacao);
    q.setSql(kSqlReferenciasOutroMes);
    q.bind(u"c"_s, competencia);
    q.open();
    if (q.eof())
        return std::nullopt;
    return ReferenciaOutroMes{q.field(0).asString().trimmed(), q.field(1).asString().trimmed()};
}

QString mensagemCompetenciaReferenciada(const QString& competencia, const ReferenciaOutroMes& r)
{
    return u"Não é possível importar a competência %1: há %2 de %3 que se refere a um registro desta competência, e "
           u"a exclusão dos dados de %1 o deixaria sem origem. Nada foi excluído nem importado.\r\n\r\n"
           u"Para importar %1 de novo, as competências seguintes precisam sair antes: exclua os dados delas (ou "
           u"restaure a cópia de segurança de antes de importá-las) e importe as competências a partir de %1, uma a "
           u"uma, a mais recente por último."_s.arg(mesAno(competencia), r.tipo, mesAno(r.competencia));
}

} // namespace tavrin::intercambio
