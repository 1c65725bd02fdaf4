/*
 * Fills the generated year's model with procurements, works, assets, agreements and debts, and
 * writes them to their tables. montarPatrimonio comes first: it draws everything from the shared
 * generator, so the order of its draws decides the data. gravarPatrimonio then stores the model
 * without drawing anything, handing the procurements to gravarLicitacoes, which can also start at
 * a later index to append new ones. registrarEmprestimosRecebidos works from the cash rows instead
 * of the model's lists, and turns loan receipts already in TBCAIXA into further debts with
 * interest. The writers share one transaction and add their row counts to the same ResumoGeracao.
 */
#include "PatrimonioAno.h"

#include "CadastrosAno.h"
#include "Insercao.h"

#include "core/Funcoes.h"
#include "db/Database.h"
#include "db/Query.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace tavrin::gerador {

namespace {

// Modalities a city uses most: concorrência, tomada de preços, convite,
// pregão eletrônico and presencial.
const char* const kModalidades[] = {"01", "02", "03", "10", "11"};
// The objects of the procurements, each with the trades of the firms that
// bid for it (the start of their names).
struct ObjetoLicitacao {
    // Its address, not its text, is the key of porRamo in montarPatrimonio. That holds because the
    // table is static and every entry has its own text.
    const char* descricao;
    // Compared with the start of the creditor's name, so spelling and case must match it. A null
    // second slot means the object has one trade, and the search skips it.
    const char* ramos[2];
};
const ObjetoLicitacao kObjetos[] = {{"AQUISICAO DE MATERIAL DE EXPEDIENTE", {"PAPELARIA", "COMERCIO DE MATERIAIS"}},
                                    {"AQUISICAO DE MEDICAMENTOS", {"DISTRIBUIDORA DE MEDICAMENTOS", nullptr}},
                                    {"CONTRATACAO DE SERVICOS DE LIMPEZA", {"SERVICOS DE LIMPEZA", nullptr}},
                                    {"AQUISICAO DE COMBUSTIVEIS", {"COMBUSTIVEIS", nullptr}},
                                    {"LOCACAO DE VEICULOS", {"TRANSPORTES", nullptr}},
                                    {"AQUISICAO DE GENEROS ALIMENTICIOS", {"ALIMENTOS", nullptr}},
                                    {"CONTRATACAO DE SERVICOS DE ENGENHARIA", {"ENGENHARIA", "CONSTRUTORA"}},
                                    {"AQUISICAO DE EQUIPAMENTOS DE INFORMATICA", {"INFORMATICA", nullptr}}};
const char* const kObras[] = {"PAVIMENTACAO EM PARALELEPIPEDO",
                              "CONSTRUCAO DE ESCOLA",
                              "REFORMA DE UNIDADE DE SAUDE",
                              "CONSTRUCAO DE PRACA",
                              "AMPLIACAO DE CRECHE",
                              "DRENAGEM URBANA"};
// Assets with the PCASP account of their kind (posting accounts under
// 12311, the ones the asset registry offers).
struct BemFixo {
    // Goes into the asset's description ahead of its TOMBO number, which tells apart the assets
    // that share a kind.
    const char* descr;
    const char* pcasp;
};
const BemFixo kBens[] = {
    {"MICROCOMPUTADOR COMPLETO", "123110201"},    {"MOBILIARIO DE ESCRITORIO", "123110303"},
    {"VEICULO UTILITARIO", "123110501"},          {"EQUIPAMENTO ODONTOLOGICO", "123110103"},
    {"APARELHO DE AR CONDICIONADO", "123110301"},
};
const char* const kPcaspObra = "123210601";        // obras em andamento
const char* const kPcaspDivida = "222110298";      // outros contratos - empréstimos internos
const char* const kPcaspJurosDivida = "341110100"; // juros da dívida contratual

// The debt register's columns, as its window stores a debt and its interest.
const QStringList kColunasDivida{"ID_DIVIDA",
                                 "UND_GESTORA",
                                 "NUMERO",
                                 "DATA",
                                 "ANO",
                                 "ORIGEM",
                                 "CONTABIL_PCASP",
                                 "VALOR_PRINCIPAL",
                                 "VALOR_ENTE",
                                 "VALOR_SEGURADO",
                                 "VALOR_ACRESCIMOS",
                                 "VALOR_CANCELADO",
                                 "INDICE_ATUALIZACAO",
                                 "FORNECEDOR",
                                 "NUMERO_PARCELAS",
                                 "DIA_VENCIMENTO",
                                 "DESCRICAO",
                                 "TIPO"};
// Two functions insert with these lists, so a column added or moved here must be matched in the
// values of both gravarPatrimonio and registrarEmprestimosRecebidos.
const QStringList kColunasJuros{"ID", "ID_DIVIDA", "MMAA", "VALOR", "CONTABIL_PCASP", "OPERADOR", "DATACAD"};

} // namespace

// Needs the creditors and the orgaos already in the model. Quantities grow with p.movimentos above
// a minimum: 30000 movements give 20 procurements (if there are no more than 20 units), 3 works of
// the prefeitura, 10 assets and 1 agreement. Adding, removing or moving a draw changes the values
// drawn after it.
void montarPatrimonio(ModeloAno& m, Sorteio& s, const ParametrosGeracao& p)
{
    const QString ano = QString::number(m.ano);
    std::vector<int> pj;
    // The search starts at 1, so creditor 0 never enters the draws, even when it is a firm. The
    // list holds indices into m.credores, which the participants keep.
    for (std::size_t i = 1; i < m.credores.size(); ++i)
        if (m.credores[i].pj)
            pj.push_back(int(i));
    // The set drops the units repeated among the orgaos and sorts them, so the turn of the units
    // below does not depend on the order of the orgaos.
    std::set<QString> ugs;
    for (const Orgao& o : m.orgaos)
        ugs.insert(o.ug);

    // Procurements, spread over the managing units, ratified the year before.
    std::map<const char*, std::vector<int>> porRamo; // object -> the firms of its trades
    // At least one procurement per unit: units are served in turn, so the first round reaches them
    // all. With 5 units and 30000 movements there are 20, four for each.
    const int licitacoes = std::max(int(ugs.size()), p.movimentos / 1500);
    std::vector<QString> listaUgs(ugs.begin(), ugs.end());
    for (int k = 0; k < licitacoes; ++k) {
        Licitacao l;
        l.numero = CompletarZeros(k + 1, 5) + ano;
        // The 5 is the length of kModalidades and has to change together with it.
        l.tipoLici = QString::fromLatin1(kModalidades[k % 5]);
        l.ug = listaUgs[std::size_t(k) % listaUgs.size()];
        l.homologacao = QDate(m.ano - 1, 12, int(s.inteiro(1, 20)));
        // The first procurement has two participants without drawing a number; the others draw
        // theirs.
        int participantes = k == 0 ? 2 : int(s.inteiro(2, 3));
        // The object in turn, or the next one with two firms of its trade to
        // bid for it (any firms when no object has them).
        const std::vector<int>* concorrentes = &pj;
        // This description stays when no object has two firms of its trade; the bidders then come
        // from the whole of pj.
        l.descricao = QString::fromLatin1(kObjetos[std::size_t(k) % std::size(kObjetos)].descricao);
        // Starts at the object whose turn it is and wraps around the table: k = 6 tries entries 6,
        // 7, 0, 1 and so on, and stops at the first that can be contested.
        for (std::size_t j = 0; j < std::size(kObjetos); ++j) {
            const ObjetoLicitacao& o = kObjetos[(std::size_t(k) + j) % std::size(kObjetos)];
            // The firms of an object are looked up once and kept for later procurements. A map
            // does not move its entries when others are inserted, so the pointer taken below stays
            // valid. An object without firms stays empty and is searched again on its next turn.
            std::vector<int>& doRamo = porRamo[o.descricao];
            if (doRamo.empty())
                for (int c : pj)
                    for (const char* ramo : o.ramos)
                        if (ramo && m.credores[std::size_t(c)].nome.startsWith(QLatin1String(ramo)))
                            doRamo.push_back(c);
            // No name can start with both trades of an object, so a firm enters the list once and
            // the size is a count of different firms.
            if (doRamo.size() >= 2) {
                l.descricao = QString::fromLatin1(o.descricao);
                concorrentes = &doRamo;
                // The draw below repeats until it has this many different firms. With two firms in
                // the trade and three participants wanted, it would never end without this limit.
                participantes = std::min(participantes, int(doRamo.size()));
                break;
            }
        }
        // Firms already chosen are drawn again, so the number of draws used varies. The list must
        // hold at least as many different firms as participants; for pj nothing above reduces the
        // number.
        while (int(l.participantes.size()) < participantes) {
            const int c = s.escolher(*concorrentes);
            if (std::find(l.participantes.begin(), l.participantes.end(), c) == l.participantes.end())
                l.participantes.push_back(c);
        }
        l.valor = Currency::fromUnits(s.inteiro(50, 2000) * 1000);
        // Each participant holds a contract; together they take 80 % of the
        // amount ratified, so the amendment of the first still fits.
        l.valorContrato = Currency::fromCents(l.valor.cents() * 80 / 100 / participantes);
        // Integer division drops fractions of a cent, which keeps the sum under the amount. For
        // 100,000.00 and three participants, each contract is 26,666.66 and the amendment
        // 6,666.66, together 86,666.64.
        l.valorAditivo = Currency::fromCents(l.valorContrato.cents() / 4);
        m.licitacoes.push_back(l);
    }

    const QString ugPrefeitura = m.ugDoGrupo(2);
    const int obras = std::max(2, p.movimentos / 10000);
    for (int k = 0; k < obras; ++k)
        m.obras.push_back(
            {CompletarZeros(k + 1, 4) + ano,
             QStringLiteral("%1 - LOTE %2").arg(QLatin1String(kObras[std::size_t(k) % std::size(kObras)])).arg(k + 1),
             ugPrefeitura, QString::fromLatin1(kPcaspObra), Currency::fromUnits(s.inteiro(100, 3000) * 1000)});
    // Every other unit builds too (the chamber's annex, a health post, the
    // pension fund's seat): the commitment form asks element 51 for a work,
    // and each unit's works are its own.
    std::vector<QString> outrasUgs;
    // Unlike the set above, this keeps the units in the order in which the orgaos first mention
    // them, and that order decides the numbers of their works.
    for (const Orgao& o : m.orgaos)
        if (o.ug != ugPrefeitura && std::find(outrasUgs.begin(), outrasUgs.end(), o.ug) == outrasUgs.end())
            outrasUgs.push_back(o.ug);
    for (const QString& ug : outrasUgs) {
        // Numbering continues from the works already in the model, so no number repeats: after
        // three works of the prefeitura, the next unit's is 4. The fixed amount uses no draw, so
        // the number of units does not disturb the values drawn later.
        const int k = int(m.obras.size());
        m.obras.push_back({CompletarZeros(k + 1, 4) + ano,
                           QStringLiteral("REFORMA DA SEDE DA UNIDADE %1 - LOTE %2").arg(ug).arg(k + 1), ug,
                           QString::fromLatin1(kPcaspObra), Currency::fromUnits(400000)});
    }

    const int bens = std::max(3, p.movimentos / 3000);
    for (int k = 0; k < bens; ++k) {
        const BemFixo& b = kBens[std::size_t(k) % std::size(kBens)];
        // The code is also the number shown after TOMBO, and gravarPatrimonio writes it again in
        // NTOMB, so the three agree.
        m.bens.push_back({k + 1, QStringLiteral("%1 - TOMBO %2").arg(QLatin1String(b.descr)).arg(k + 1),
                          QString::fromLatin1(b.pcasp), s.centavos(150000, 12000000)});
    }

    const int convenios = std::max(1, p.movimentos / 50000);
    for (int k = 0; k < convenios; ++k) {
        // The counterpart is a tenth of the agreement's value: 200,000 brings 20,000.
        const Currency valor = Currency::fromUnits(s.inteiro(200, 2000) * 1000);
        m.convenios.push_back(
            {CompletarZeros(k + 1, 4) + ano,
             QStringLiteral("CONSTRUCAO E REFORMA DE ESCOLAS DA REDE MUNICIPAL - ETAPA %1").arg(k + 1), valor,
             Currency::fromCents(valor.cents() / 10), QDate(m.ano, 1, 4), QDate(m.ano + 1, 12, 31)});
    }

    // Debts of the prefeitura: an INSS instalment term and a bank loan.
    const struct {
        // Chooses the creditor below and, in gravarPatrimonio, whether the principal is divided
        // between VALOR_ENTE and VALOR_SEGURADO.
        int tipo;
        const char* origem;
    } dividas[] = {{1, "PARCELAMENTO DE DEBITOS PREVIDENCIARIOS - INSS"},
                   {9, "CONTRATO DE FINANCIAMENTO DE OBRAS DE INFRAESTRUTURA"}};
    int id = 0;
    // The bank loan has to stay last: registrarEmprestimosRecebidos takes the creditor of the last
    // debt as the bank that lent.
    for (const auto& d : dividas) {
        Divida v;
        v.id = ++id;
        v.tipo = d.tipo;
        // Owed to the INSS and to the bank that lent (the draw still made, so
        // that the year's other draws stay as they were).
        s.escolher(pj);
        v.credor = d.tipo == 1 ? ModeloAno::kCredorInss : ModeloAno::kCredorBanco;
        v.numero = QStringLiteral("%1/%2").arg(CompletarZeros(id, 3)).arg(m.ano - 2);
        v.ug = ugPrefeitura;
        v.origem = QString::fromLatin1(d.origem);
        v.pcasp = QString::fromLatin1(kPcaspDivida);
        v.pcaspJuros = QString::fromLatin1(kPcaspJurosDivida);
        v.principal = Currency::fromUnits(s.inteiro(500, 5000) * 1000);
        m.dividas.push_back(v);
    }
}

// Writes the procurements from index primeira on, with their participants, contracts and
// amendments. Zero writes them all; passing the list's earlier size writes just those added since,
// and an index at or past the end writes none.
void gravarLicitacoes(const ModeloAno& m, std::size_t primeira, db::Database& banco, db::Transaction& t,
                      ResumoGeracao& r)
{
    const QDate cadastro(m.ano, 1, 2);
    const QString competencia = mmaa(cadastro);
    Insercao licitacao(banco, t, QStringLiteral("TBLICITACAO"),
                       {"NUMERO", "TIPOLICI", "UND_GESTORA", "DESCRICAO", "DTHOMOLOG", "QTPROPOSTAS", "OBJETOLICI",
                        "VALOR", "MMAA", "DATACAD", "OPERADOR"});
    Insercao participante(banco, t, QStringLiteral("TBLICIFORNEC"),
                          {"NUMERO", "TIPOLICI", "UND_GESTORA", "VALOR", "DATA", "FORNECEDOR", "VALOR_ANO_ANTERIOR"});
    Insercao contrato(
        banco, t, QStringLiteral("TBCONTRATO"),
        {"NUMERO", "LICITACAO", "TIPOLICI", "UND_GESTORA", "FORNECEDOR", "DATA", "VALOR", "OPERADOR", "DATACAD"});
    Insercao aditivo(banco, t, QStringLiteral("TBADITIVOLICI"),
                     {"NUMERO", "LICITACAO", "TIPOLICI", "UND_GESTORA", "FORNECEDOR", "DATA", "VALOR", "DATACAD",
                      "OPERADOR", "CONTRATO"});
    // Contracts are numbered in the procurements' order, one per participant.
    int numeroContrato = 0;
    // Counts the contracts of the procurements skipped, so that numbering goes on after them. If
    // the first two have 2 and 3 participants, a call with primeira = 2 gives its first contract
    // number 6.
    for (std::size_t k = 0; k < primeira && k < m.licitacoes.size(); ++k)
        numeroContrato += int(m.licitacoes[k].participantes.size());
    // Every contract runs to the end of the exercise (the date the
    // commitment window holds a commitment of the contract to), and the
    // amendment that adds to the winner's keeps that validity.
    const QDate vigencia(m.ano, 12, 31);
    for (std::size_t k = primeira; k < m.licitacoes.size(); ++k) {
        const Licitacao& l = m.licitacoes[k];
        // Among the objects of kObjetos, the engineering services alone get OBJETOLICI 1; the rest
        // get 2.
        licitacao.gravar({l.numero, l.tipoLici, l.ug, l.descricao, l.homologacao, int(l.participantes.size()),
                          l.descricao.contains(QStringLiteral("ENGENHARIA")) ? 1 : 2, l.valor, competencia, cadastro,
                          m.operador});
        for (std::size_t p = 0; p < l.participantes.size(); ++p) {
            // Participants are positions in m.credores, so that list must not be reordered between
            // the drawing and this point.
            const QString fornecedor = m.credores[std::size_t(l.participantes[p])].doc;
            // The contract number ends in the year before, the year of the ratification, while the
            // amendment's number ends in the generated year.
            const QString numero = CompletarZeros(++numeroContrato, 8) + QString::number(m.ano - 1);
            // A participant's amount is the sum of its contracts; the
            // amendment stands beside it.
            // The contract's dialog writes its "valor do ano anterior", 0,00 when none is typed.
            participante.gravar({l.numero, l.tipoLici, l.ug, l.valorContrato, vigencia, fornecedor, Currency()});
            contrato.gravar(
                {numero, l.numero, l.tipoLici, l.ug, fornecedor, vigencia, l.valorContrato, m.operador, cadastro});
            // The first participant drawn is the winner. The amendment's number is 1 in every
            // procurement; the procurement and contract columns tell the rows apart.
            if (p == 0 && l.valorAditivo > Currency())
                aditivo.gravar({CompletarZeros(1, 4) + QString::number(m.ano), l.numero, l.tipoLici, l.ug, fornecedor,
                                vigencia, l.valorAditivo, cadastro, m.operador, numero});
        }
    }
    for (Insercao* i : {&licitacao, &participante, &contrato, &aditivo}) {
        r.linhasPorTabela[i->tabela()] += i->linhas();
        r.linhas += i->linhas();
    }
}

void gravarPatrimonio(const ModeloAno& m, db::Database& banco, db::Transaction& t, ResumoGeracao& r)
{
    const QDate cadastro(m.ano, 1, 2);
    const QString competencia = mmaa(cadastro);
    // Must run after the last row of a table, since it takes the count at that moment.
    // gravarLicitacoes adds its own counts and must not be counted again here.
    auto contar = [&](Insercao& i) {
        r.linhasPorTabela[i.tabela()] += i.linhas();
        r.linhas += i.linhas();
    };

    gravarLicitacoes(m, 0, banco, t, r);

    Insercao obra(banco, t, QStringLiteral("TBOBRA"),
                  {"NUMERO", "DTCADASTRO", "DESCRICAO", "LOCALIZACAO", "TIPO", "CATEGORIA", "FONTEREC", "SITUACAO",
                   "PRAZOCONC", "DTINICIO", "MMAA", "DATACAD", "INCORPORA", "VLORCADO", "CONTABIL_PCASP", "OPERADOR",
                   "UND_GESTORA", "GERAR_INFO"});
    for (std::size_t k = 0; k < m.obras.size(); ++k) {
        const Obra& o = m.obras[k];
        // TIPO runs through 1 to 36 and starts over, so the 37th work has type 1 again.
        obra.gravar({o.numero, cadastro, o.descricao, QStringLiteral("ZONA URBANA - SAO BENTO DO ORIENTE"),
                     CompletarZeros(int(k % 36) + 1, 2), "1", "1", "1", QStringLiteral("000360"), cadastro, competencia,
                     cadastro, "N", o.orcado, o.pcasp, m.operador, o.ug, "S"});
    }
    contar(obra);

    Insercao bem(banco, t, QStringLiteral("TBBENS"),
                 {"CODIGO", "DESCRICAO", "LOTACAO", "DTAQUISICAO", "TIPO", "MMAA", "VALOR", "DATACAD", "INCORPORA",
                  "NTOMB", "CONTABIL_PCASP", "OPERADOR"});
    for (const Bem& b : m.bens)
        bem.gravar({b.codigo, b.descricao, QStringLiteral("SECRETARIA DE ADMINISTRACAO"), cadastro, "1", competencia,
                    b.valor, cadastro, "S", CompletarZeros(b.codigo, 6), b.pcasp, m.operador});
    contar(bem);

    Insercao convenio(banco, t, QStringLiteral("TBCONVENIO"),
                      {"NUMERO", "DT_CELEBRACAO", "DT_PUBLICACAO", "DT_VIRGENCIA", "VALOR_CONV", "VALOR_CONTRA",
                       "CONCEDENTE", "CONVENENTE", "OBJETIVO", "JUSTIFICATIVA", "SITUACAO"});
    // Publication comes four days after the signing: an agreement signed on 4 January is published
    // on 8 January.
    for (const Convenio& c : m.convenios)
        convenio.gravar({c.numero, c.celebracao, c.celebracao.addDays(4), c.vigencia, c.valor, c.contrapartida,
                         QStringLiteral("FUNDO NACIONAL DE DESENVOLVIMENTO DA EDUCACAO"),
                         QStringLiteral("PREFEITURA MUNICIPAL DE SAO BENTO DO ORIENTE"), c.objetivo,
                         QStringLiteral("AMPLIACAO DA OFERTA DE VAGAS NA EDUCACAO BASICA"), 1});
    contar(convenio);

    Insercao divida(banco, t, QStringLiteral("TBDIVIDACONSOLIDADA"), kColunasDivida);
    Insercao juros(banco, t, QStringLiteral("TBJUROS_DIVIDA"), kColunasJuros);
    // Declared outside the loop so that interest IDs continue from one debt to the next instead of
    // repeating.
    int idJuros = 0;
    for (const Divida& d : m.dividas) {
        // For type 1 the entity owes 60 % and the insured the rest, taken as a difference so that
        // the two always add up to the principal: 1,000,000 splits into 600,000 and 400,000. Other
        // types fall wholly on the entity.
        const Currency ente = d.tipo == 1 ? Currency::fromCents(d.principal.cents() * 6 / 10) : d.principal;
        divida.gravar({d.id, d.ug, d.numero, QDate(m.ano - 2, 3, 15), QString::number(m.ano - 2), d.origem, d.pcasp,
                       d.principal, ente, d.principal - ente, Currency(), Currency(), Currency::fromUnits(5),
                       m.credor(d.credor).doc, 120, 10, d.origem, d.tipo});
        // A month of interest on the principal at half a percent.
        for (int mes = 1; mes <= 12; ++mes) {
            const QDate dia(m.ano, mes, 1);
            // Dividing by 200 gives the half percent: 500,000 yields 2,500 a month. The principal
            // is not reduced during the year, so the twelve rows are equal.
            juros.gravar({++idJuros, d.id, mmaa(dia), Currency::fromCents(d.principal.cents() / 200), d.pcaspJuros,
                          m.operador, dia});
        }
    }
    contar(divida);
    contar(juros);
}

// Adds one debt for each account group whose receipts under codigoReceita are positive after
// reversals. Run it once the year's cash rows are in TBCAIXA and gravarPatrimonio has written its
// debts, because the new IDs follow the highest ones stored. With no such receipts it writes
// nothing.
void registrarEmprestimosRecebidos(const ModeloAno& m, db::Database& banco, db::Transaction& t,
                                   const QString& codigoReceita, ResumoGeracao& r)
{
    struct Recebimento {
        QDate primeiro;
        std::map<int, Currency> porMes; // net receipts of each month
        Currency total;
    };
    std::map<int, Recebimento> porGrupo;
    {
        db::Query q(banco, &t);
        // The date order makes a group's first row its earliest, which becomes the debt's date.
        // There is no condition on the year and the amounts are grouped by month alone, so the
        // receipts found must all belong to m.ano.
        q.setSql(QStringLiteral("select p.GRUPO_CONTA, c.DATAMOV, c.TPLANCAMENTO, c.VALOR from TBCAIXA c "
                                "join TBPCONTAS p on p.CODIGO = c.CODCONTA where c.RD = 1 and c.OE = 1 "
                                "and c.CODRECEITA = :receita order by c.DATAMOV, c.CODIGO"));
        q.bind({{QStringLiteral("receita"), codigoReceita}});
        q.open();
        for (; !q.eof(); q.next()) {
            Recebimento& x = porGrupo[q.field(0).asInt()];
            const QDate dia = q.field(1).asDate();
            // Entries of type 2 count against the receipts, lowering both their month and the
            // total.
            const Currency valor = q.field(2).asInt() == 2 ? -q.field(3).asCurrency() : q.field(3).asCurrency();
            if (!x.primeiro.isValid())
                x.primeiro = dia;
            x.porMes[dia.month()] += valor;
            x.total += valor;
        }
    }
    if (porGrupo.empty())
        return;

    Insercao divida(banco, t, QStringLiteral("TBDIVIDACONSOLIDADA"), kColunasDivida);
    Insercao juros(banco, t, QStringLiteral("TBJUROS_DIVIDA"), kColunasJuros);
    // The highest IDs are read once, before any insertion here, and then counted up in memory.
    int id = int(
        banco.value(QStringLiteral("select coalesce(max(ID_DIVIDA), 0) from TBDIVIDACONSOLIDADA"), {}, &t).asInteger());
    int idJuros =
        int(banco.value(QStringLiteral("select coalesce(max(ID), 0) from TBJUROS_DIVIDA"), {}, &t).asInteger());
    // The bank that lent the money, the creditor of the contracted loan.
    const QString credor = m.dividas.empty() ? m.pagadores.banco.doc : m.credor(m.dividas.back().credor).doc;
    const QString origem = QStringLiteral("OPERACAO DE CREDITO CONTRATUAL INTERNA - EMPRESTIMO");
    for (const auto& [grupo, x] : porGrupo) {
        // A group whose receipts were all taken back owes nothing; it is skipped before an ID is
        // used.
        if (x.total <= Currency())
            continue;
        ++id;
        divida.gravar({id, m.ugDoGrupo(grupo), QStringLiteral("%1/%2").arg(CompletarZeros(id, 3)).arg(m.ano),
                       x.primeiro, QString::number(m.ano), origem, QString::fromLatin1(kPcaspDivida), x.total, x.total,
                       Currency(), Currency(), Currency(), Currency::fromUnits(5), credor, 120, 10, origem, 9});
        Currency devido;
        // Interest is charged before the month's receipts are added, so money starts to bear it
        // the month after it comes in. With 100,000 received in March and 20,000 reversed in May,
        // April and May bear 500 each and June onward 400. A loan first received in December has
        // no interest row.
        for (int mes = x.primeiro.month(); mes <= 12; ++mes) {
            if (devido > Currency()) {
                const QDate dia(m.ano, mes, 1);
                juros.gravar({++idJuros, id, mmaa(dia), Currency::fromCents(devido.cents() / 200),
                              QString::fromLatin1(kPcaspJurosDivida), m.operador, dia});
            }
            const auto recebido = x.porMes.find(mes);
            if (recebido != x.porMes.end())
                devido += recebido->second;
        }
    }
    r.linhasPorTabela[divida.tabela()] += divida.linhas();
    r.linhasPorTabela[juros.tabela()] += juros.linhas();
    r.linhas += divida.linhas() + juros.linhas();
}

} // namespace tavrin::gerador
