#include "CadastrosAno.h"
#include "CidadeFixaAno.h"

#include "CodigosReceitaAno.h"
#include "ContasAno.h"
#include "Insercao.h"
#include "PatrimonioAno.h"

#include "core/CpfCnpj.h"
#include "db/Database.h"

#include <QSet>
#include <map>
#include <set>
#include <stdexcept>

namespace tavrin::gerador {

namespace {

template <class T, std::size_t N>
const T& qualquer(Sorteio& s, const T (&v)[N])
{
    return v[std::size_t(s.inteiro(0, N - 1))];
}

// Whether a body of the year belongs to the unit.
bool ugUsada(const ModeloAno& m, const UgFixa& u)
{
    for (const Orgao& o : m.orgaos)
        if (o.ug == QLatin1String(u.ug))
            return true;
    return false;
}

QString digitos(Sorteio& s, int n)
{
    QString r;
    for (int i = 0; i < n; ++i)
        r += QChar(u'0' + int(s.inteiro(0, 9)));
    return r;
}

int dv(const QString& base, int pesoInicial, bool cnpj)
{
    int soma = 0;
    int peso = pesoInicial;
    for (QChar c : base) {
        soma += (c.unicode() - u'0') * peso;
        peso = cnpj ? (peso == 2 ? 9 : peso - 1) : peso - 1;
    }
    const int d = 11 - soma % 11;
    return d >= 10 ? 0 : d;
}

QString gerarCpf(Sorteio& s)
{
    for (;;) {
        QString c = digitos(s, 9);
        c += QChar(u'0' + dv(c, 10, false));
        c += QChar(u'0' + dv(c, 11, false));
        if (ValidarCPF(c))
            return c;
    }
}

QString gerarCnpj(Sorteio& s)
{
    for (;;) {
        QString c = digitos(s, 8) + QStringLiteral("0001");
        c += QChar(u'0' + dv(c, 5, true));
        c += QChar(u'0' + dv(c, 6, true));
        if (ValidarCNPJ(c))
            return c;
    }
}

// A PIS/PASEP number: ten digits and the check digit of ValidarPIS.
QString gerarPis(Sorteio& s)
{
    static const int pesos[] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    QString c = QStringLiteral("1") + digitos(s, 9);
    int soma = 0;
    for (int i = 0; i < 10; ++i)
        soma += (c.at(i).unicode() - u'0') * pesos[i];
    const int resto = soma % 11;
    return c + QChar(u'0' + (resto > 1 ? 11 - resto : 0));
}

} // namespace

QString tipoAcao(const QString& acao)
{
    // Projects are numbered 1xxx, activities 2xxx and the special
    // operations (debt service, reserves) 0xxx.
    return acao.startsWith(u'1')   ? QStringLiteral("P")
           : acao.startsWith(u'0') ? QStringLiteral("E")
                                   : QStringLiteral("A");
}

int especialidadeDaFonte(const QString& fonte)
{
    static const QStringList um{QStringLiteral("111"), QStringLiteral("150")};
    static const QStringList dois{QStringLiteral("211"), QStringLiteral("250")};
    static const QStringList tres{QStringLiteral("112"), QStringLiteral("114"), QStringLiteral("118"),
                                  QStringLiteral("151")};
    return um.contains(fonte) ? 1 : dois.contains(fonte) ? 2 : tres.contains(fonte) ? 3 : 0;
}

void fixarValorLeiOrcamentaria(db::Database& banco, db::Transaction& t, int ano)
{
    banco.execute(QStringLiteral("update TBLEIS set VALOR = (select coalesce(sum(VL_LEIATUAL), 0) from TBLOADESPESAS "
                                 "where ANOLOA = :ano) where TIPO = :tipo"),
                  {{"ano", QString::number(ano)}, {"tipo", kTipoLeiLoa}}, &t);
}

QString mmaa(const QDate& d)
{
    return QStringLiteral("%1%2").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year());
}

bool diaUtil(const QDate& d)
{
    if (d.dayOfWeek() > 5)
        return false;
    static const int fixos[][2] = {{1, 1}, {21, 4}, {1, 5}, {7, 9}, {12, 10}, {2, 11}, {15, 11}, {25, 12}};
    for (const auto& [dia, mes] : fixos)
        if (d.day() == dia && d.month() == mes)
            return false;
    // Easter Sunday (anonymous Gregorian algorithm), two days after Good Friday.
    const int y = d.year(), a = y % 19, b = y / 100, c = y % 100, dd = b / 4, e = b % 4, f = (b + 8) / 25,
              g = (b - f + 1) / 3, h = (19 * a + b - dd - g + 15) % 30, i = c / 4, k = c % 4,
              l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451, mes = (h + l - 7 * m + 114) / 31,
              dia = (h + l - 7 * m + 114) % 31 + 1;
    return d != QDate(y, mes, dia).addDays(-2);
}

QDate proximoDiaUtil(QDate d, bool mesmoMes)
{
    const QDate inicio = d;
    while (!diaUtil(d))
        d = d.addDays(1);
    if (mesmoMes && d.month() != inicio.month())
        for (d = inicio; !diaUtil(d);)
            d = d.addDays(-1);
    return d;
}

std::uint64_t sementeDaEntidade(const ModeloAno& m)
{
    std::uint64_t semente = 0;
    for (QChar c : m.cnpjEntidade)
        semente = semente * 10 + std::uint64_t(c.unicode() - u'0');
    return semente;
}

QString leiOrcamentaria(int ano)
{
    return QStringLiteral("0100%1").arg(ano - 1);
}

QString ModeloAno::ugDoGrupo(int grupo) const
{
    for (const Orgao& o : orgaos)
        if (o.grupo == grupo)
            return o.ug;
    throw std::logic_error("ModeloAno::ugDoGrupo: grupo sem órgão");
}

int dotacaoDaAcao(const ModeloAno& m, int dotacao, const QString& natureza, const QString& fonte)
{
    const Dotacao& d = m.dotacoes[std::size_t(dotacao)];
    const QString& f = fonte.isEmpty() ? d.fonte : fonte;
    for (std::size_t i = 0; i < m.dotacoes.size(); ++i) {
        const Dotacao& x = m.dotacoes[i];
        if (x.orgao == d.orgao && x.funcao == d.funcao && x.subfuncao == d.subfuncao && x.programa == d.programa &&
            x.acao == d.acao && x.fonte == f && x.ndesp.startsWith(natureza))
            return int(i);
    }
    return -1;
}

int ModeloAno::grupoArrecadador(const QString& fonte) const
{
    if (fonte == u"001")
        return 2;
    for (const Dotacao& d : dotacoes)
        if (d.fonte == fonte)
            return orgaos[std::size_t(d.orgao)].grupo;
    return 2;
}

int ModeloAno::banco(int grupo, const QString& fonte) const
{
    const auto i = contaBanco.find({grupo, fonte});
    if (i == contaBanco.end())
        throw std::logic_error("ModeloAno::banco: grupo sem conta para a fonte");
    return i->second;
}

void montarCadastros(ModeloAno& m, Sorteio& s, const ParametrosGeracao& p, int credores)
{
    m.ano = p.ano;
    m.fiscal = p.receitasFiscais;
    m.cidade = p.cidadeCompleta;
    m.operador = gerarCpf(s);
    m.cnpjEntidade = gerarCnpj(s);
    QSet<QString> orgaosUsados;
    for (const OrgaoFixo& o : kOrgaos) {
        if (!p.cidadeCompleta && !o.pequeno)
            continue;
        m.orgaos.push_back({QString::fromLatin1(o.codigo), QString::fromLatin1(o.descr), QString::fromLatin1(o.ug),
                            o.grupo, QString::fromLatin1(o.poder), o.autarquia, o.incorporado});
        orgaosUsados.insert(QString::fromLatin1(o.codigo));
    }
    for (const NaturezaFixa& n : kNaturezas)
        m.naturezas.push_back(
            {QString::fromLatin1(n.codigo), QString::fromLatin1(n.descr), n.retencoes, n.medio, n.peso, n.folha});

    // Actions: the fixed ones, and in a whole city the further activities
    // and projects of every secretariat.
    auto acrescentar = [&](const QString& orgao, const QString& funcao, const QString& subfuncao,
                           const QString& programa, const QString& codigo, const QString& descr, const QString& fontes,
                           const QString& naturezas) {
        int indiceOrgao = 0;
        while (m.orgaos[std::size_t(indiceOrgao)].codigo != orgao)
            ++indiceOrgao;
        Acao a{indiceOrgao,
               funcao,
               subfuncao,
               programa,
               codigo,
               descr,
               QStringLiteral("%1").arg(m.acoes.size() + 1, 6, 10, QLatin1Char('0'))};
        m.acoes.push_back(a);
        for (const QString& token : fontes.split(u' ')) {
            QString fonte = token.section(u':', 0, 0);
            if (fonte == u"113")
                fonte = fonteComplementoFundeb(m.ano);
            // The VAAT complement to the FUNDEB began in 2021.
            if ((fonte == u"118" || fonte == u"119") && !(m.fiscal && m.ano >= 2021))
                continue;
            const QString daFonte = token.contains(u':') ? token.section(u':', 1) : naturezas;
            for (QChar letra : daFonte) {
                Dotacao d;
                d.orgao = indiceOrgao;
                d.funcao = funcao;
                d.subfuncao = subfuncao;
                d.programa = programa;
                d.acao = codigo;
                d.natureza = letra.unicode() - u'A';
                d.ndesp = m.naturezas[std::size_t(d.natureza)].codigo;
                d.fonte = fonte;
                d.controle = a.controle;
                d.sequencia = int(m.dotacoes.size()) + 1;
                m.dotacoes.push_back(d);
            }
        }
    };
    for (const AcaoFixa& a : kAcoes)
        if (orgaosUsados.contains(QString::fromLatin1(a.orgao)))
            acrescentar(QString::fromLatin1(a.orgao), QString::fromLatin1(a.funcao), QString::fromLatin1(a.subfuncao),
                        QString::fromLatin1(a.programa), QString::fromLatin1(a.acao), QString::fromLatin1(a.descr),
                        QString::fromLatin1(a.fontes), QString::fromLatin1(a.naturezas));
    if (p.cidadeCompleta) {
        // Each secretariat runs kAcoesPorOrgao more actions of its own
        // functions and sources: mostly activities, every fourth a project.
        int atividade = 2100, projeto = 1100;
        for (const AreaOrgao& area : kAreas) {
            const QStringList subfuncoes = QString::fromLatin1(area.subfuncoes).split(u' ');
            const QStringList fontes = QString::fromLatin1(area.fontes).split(u' ');
            for (int k = 0; k < kAcoesPorOrgao; ++k) {
                const bool projetoNovo = k % 4 == 3;
                const QString subfuncao = subfuncoes[k % subfuncoes.size()];
                const QString codigo = QString::number(projetoNovo ? ++projeto : ++atividade);
                const QString fonte = fontes[k % fontes.size()];
                // Two sources on every other action, for the bound resources.
                const QString fontesAcao =
                    k % 2 == 0 && fontes.size() > 1 ? fonte + u' ' + fontes[(k + 1) % fontes.size()] : fonte;
                QString naturezas = projetoNovo ? QStringLiteral("IJC") : QString();
                for (int n = 0; !projetoNovo && n < 6; ++n)
                    naturezas += QChar(kNaturezasAtividade[(k + n) % (sizeof kNaturezasAtividade - 1)]);
                acrescentar(QString::fromLatin1(area.orgao), QString::fromLatin1(area.funcao).left(2), subfuncao,
                            QString::fromLatin1(area.programa), codigo,
                            QStringLiteral("%1 %2 - %3")
                                .arg(projetoNovo ? QStringLiteral("PROJETO") : QStringLiteral("ATIVIDADE"), codigo,
                                     QString::fromLatin1(area.tema))
                                .left(50),
                            fontesAcao, naturezas);
            }
        }
    }

    for (const ReceitaFixa& r : kReceitas) {
        QString stn = QString::fromLatin1(r.stn);
        // The 2018 chart keeps the Union's complement to the FUNDEB among
        // the FUNDEB's transfers, where the education annex of that year reads it.
        if (m.ano == 2018 && stn.startsWith(QLatin1String(kComplementoFundeb)))
            stn = QString::fromLatin1(kComplementoFundeb2018) + stn.mid(8);
        QString fonte = QString::fromLatin1(r.fonte);
        if (stn.startsWith(QLatin1String(kComplementoFundeb)))
            fonte = fonteComplementoFundeb(m.ano);
        m.receitas.push_back({QString::fromLatin1(r.codigo), stn, QString::fromLatin1(r.descr), fonte, r.peso});
    }
    m.receitaISS = QStringLiteral("1114511100");
    m.receitaIRRF = QStringLiteral("1113031100");

    // Creditors: the city itself (payrolls) and people and firms.
    QSet<QString> docs{m.cnpjEntidade};
    m.credores.push_back({m.cnpjEntidade, QStringLiteral("FOLHA DE PAGAMENTO DOS SERVIDORES MUNICIPAIS"), true});
    m.credorEntidade = 0;
    while (int(m.credores.size()) < credores) {
        Credor c;
        c.pj = s.chance(700);
        if (c.pj) {
            c.doc = gerarCnpj(s);
            c.nome = QStringLiteral("%1 %2 LTDA")
                         .arg(QLatin1String(qualquer(s, kRamos)), QLatin1String(qualquer(s, kFantasias)));
        } else {
            c.doc = QStringLiteral("000") + gerarCpf(s);
            c.nome = QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(qualquer(s, kNomes)), QLatin1String(qualquer(s, kSobrenomes)),
                              QLatin1String(qualquer(s, kSobrenomes)));
        }
        if (docs.contains(c.doc))
            continue;
        docs.insert(c.doc);
        m.credores.push_back(c);
    }
    // Natural persons are service providers with their PIS/PASEP, drawn
    // apart so that the rest of the year keeps its numbers; a small year
    // gets a few more of them.
    Sorteio prestadores(p.semente * 1000003 + 17);
    int pessoas = 0;
    for (const Credor& c : m.credores)
        pessoas += c.pj ? 0 : 1;
    while (pessoas < kPrestadoresMinimos) {
        Credor c;
        c.pj = false;
        c.doc = QStringLiteral("000") + gerarCpf(prestadores);
        c.nome =
            QStringLiteral("%1 %2 %3")
                .arg(QLatin1String(qualquer(prestadores, kNomes)), QLatin1String(qualquer(prestadores, kSobrenomes)),
                     QLatin1String(qualquer(prestadores, kSobrenomes)));
        if (docs.contains(c.doc))
            continue;
        docs.insert(c.doc);
        m.credores.push_back(c);
        ++pessoas;
    }
    QSet<QString> pisUsados;
    for (Credor& c : m.credores) {
        if (c.pj)
            continue;
        do
            c.pis = gerarPis(prestadores);
        while (pisUsados.contains(c.pis));
        pisUsados.insert(c.pis);
        c.categoria = QString::fromLatin1(kCategoriaPrestador);
        c.cbo = QString::fromLatin1(qualquer(prestadores, kCbos).codigo);
    }

    // The units' CNPJs follow from the city's, in the units' order; each
    // unit is the creditor of its own payroll.
    {
        Sorteio cnpjs(sementeDaEntidade(m));
        bool primeira = true;
        for (const UgFixa& u : kUgs) {
            if (!ugUsada(m, u))
                continue;
            const QString cnpj = primeira ? m.cnpjEntidade : gerarCnpj(cnpjs);
            m.credorDaUg[QString::fromLatin1(u.ug)] =
                primeira ? m.credores[std::size_t(m.credorEntidade)]
                         : Credor{cnpj, QStringLiteral("FOLHA DE PAGAMENTO - ") + QString::fromLatin1(u.nome).left(50),
                                  true};
            primeira = false;
        }
    }

    // The paying bodies, drawn apart so that the year keeps its numbers.
    {
        Sorteio cnpjs(sementeDaEntidade(m) ^ 0x9A6AD0E5ULL);
        const auto pagador = [&](const char* nome) {
            Credor c;
            c.doc = gerarCnpj(cnpjs);
            c.nome = QString::fromLatin1(nome);
            return c;
        };
        m.pagadores.uniao = pagador("UNIAO - SECRETARIA DO TESOURO NACIONAL");
        m.pagadores.estado = pagador("GOVERNO DO ESTADO DA PARAIBA");
        m.pagadores.banco = pagador("BANCO DO BRASIL S.A.");
        m.pagadores.inss = pagador("INSTITUTO NACIONAL DO SEGURO SOCIAL - INSS");
    }

    montarPatrimonio(m, s, p);

    // Accounts: one bank account per work group and fonte its appropriations
    // use (group 2 also keeps the ordinary resources that group 1 and 3
    // receive by transfer), then the budget and retention accounts.
    int codigo = 100;
    std::set<std::pair<int, QString>> pares;
    for (const Dotacao& d : m.dotacoes)
        pares.insert({m.orgaos[std::size_t(d.orgao)].grupo, d.fonte});
    for (const Receita& r : m.receitas)
        pares.insert({m.grupoArrecadador(r.fonte), r.fonte});
    std::map<int, int> blocoIncorporado; // work group -> next account code of its block
    for (const Orgao& o : m.orgaos)
        if (o.incorporado)
            blocoIncorporado[o.grupo] = o.grupo * 10000 + 100;
    for (const auto& par : pares) {
        const auto b = blocoIncorporado.find(par.first);
        m.contaBanco[par] = b != blocoIncorporado.end() ? b->second++ : codigo++;
    }
    // One revenue account per revenue code, as the receipt form books them.
    for (std::size_t i = 0; i < m.receitas.size(); ++i)
        m.contaReceita[m.receitas[i].codigo] = 500 + int(i);
    m.contaEmpenhosAPagar = 600;
    m.contaRestos = 610;
    m.contaRestosPessoal = 611;
    if (m.fiscal)
        m.contaRestosAnterior = 612;
    m.contaResultadoAnterior = 206;
    m.contaDepositos = 700;
    m.contaISS = 701;
    m.contaIRRF = 702;
    m.contaINSS = 703;
    m.contaRPPS = 704;
    // The chamber, the health fund and the foundation receive their share
    // by transfer; an incorporated body's account lies in its own block.
    for (int grupo : {1, 3, 5}) {
        const auto b = blocoIncorporado.find(grupo);
        for (const Orgao& o : m.orgaos)
            if (o.grupo == grupo)
                m.contaRepasse[grupo] = {710 + grupo, b != blocoIncorporado.end() ? grupo * 10000 + 900 : 720 + grupo};
    }
}

void gravarCadastros(const ModeloAno& m, db::Database& banco, db::Transaction& t, ResumoGeracao& r)
{
    const QDate cadastro(m.ano, 1, 2);
    const QString inicio = QStringLiteral("01%1").arg(m.ano);
    auto conta = [&](Insercao& i) {
        r.linhasPorTabela[i.tabela()] += 1;
        ++r.linhas;
    };

    Insercao empresa(banco, t, QStringLiteral("TBEMPRESA"),
                     {"CNPJ",
                      "RAZSOC",
                      "UND_GESTORA",
                      "NOMERESUMIDO",
                      "CIDADE",
                      "UF",
                      "GESTOR",
                      "CONTADOR",
                      "CRC",
                      "MSC_PO",
                      "CODMUNICIPIO",
                      "CPF_GESTOR",
                      "NOMERESP",
                      "CPFRESP",
                      "RUA",
                      "NUMERO",
                      "BAIRRO",
                      "CEP",
                      "RUARESP",
                      "NUMERORESP",
                      "BAIRRORESP",
                      "CIDADERESP",
                      "CEPRESP",
                      "UFRESP",
                      "CNPJRESP",
                      "RAZSOCIALRESP",
                      "ALICSAT",
                      "FPAS",
                      "CODATIVIDADE",
                      "OPSIMPLES",
                      "DDD",
                      "TELCONTATO",
                      "PREFEITO",
                      "IMG_GESTOR",
                      "IMG_CONTADOR",
                      "TIPOCNPJ",
                      "CONTROLE_EMPENHO",
                      "BLOQUEARSALDO",
                      "DECRETO_DIARIO"});
    const std::uint64_t semente = sementeDaEntidade(m);
    // The managers', the DIRF responsible's and the ordering officers' CPFs
    // from a draw of their own, so that the rest of the year stays as it was.
    Sorteio cpfs(semente ^ 0xC0F6E57011ULL);
    std::map<QString, QString> cpfGestor;
    for (const UgFixa& u : kUgs) {
        if (!ugUsada(m, u))
            continue;
        const QString cnpj = m.credorDaUg.at(QString::fromLatin1(u.ug)).doc;
        // What the SEFIP file declares the unit with besides its address: it
        // delivers its own file (CNPJRESP), the RAT of public administration
        // (CNAE 8411-6/00) is 2 % and its FPAS 582 (the new year's TFPAS row
        // "58"); no Simples; the town hall's telephone.
        empresa.gravar(
            {cnpj, QString::fromLatin1(u.nome).left(40), QString::fromLatin1(u.ug),
             QString::fromLatin1(u.nome).left(40), QStringLiteral("SAO BENTO DO ORIENTE"), QStringLiteral("PB"),
             QStringLiteral("GESTOR MUNICIPAL"), QStringLiteral("CONTADOR RESPONSAVEL"), QStringLiteral("PB-012345/O"),
             QString::fromLatin1(u.poder), kCodigoMunicipio, cpfGestor[QString::fromLatin1(u.ug)] = gerarCpf(cpfs),
             QStringLiteral("CONTADOR RESPONSAVEL"), gerarCpf(cpfs), QString::fromLatin1(u.rua),
             QString::fromLatin1(u.numero), QStringLiteral("CENTRO"), kCepMunicipio, QString::fromLatin1(u.rua),
             QString::fromLatin1(u.numero), QStringLiteral("CENTRO"), QStringLiteral("SAO BENTO DO ORIENTE"),
             kCepMunicipio, QStringLiteral("PB"), cnpj, QString::fromLatin1(u.nome).left(40), Currency::fromUnits(2),
             QStringLiteral("58"), QStringLiteral("8411600"), QStringLiteral("1"), QStringLiteral("83"),
             QStringLiteral("33211000"),
             // What the unit's window asks and writes besides:
             // the mayor, the signatures' images (named by the
             // work unit's code), the kind of CNPJ and its
             // three options off.
             QStringLiteral("PREFEITO MUNICIPAL"), QStringLiteral("gestor01"), QStringLiteral("contador01"),
             QStringLiteral("1"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N")});
        conta(empresa);
    }

    Insercao orgao(banco, t, QStringLiteral("TBORGAO"),
                   {"CODIGO", "DESCR", "PODER", "GRUPO_CONT", "AUTARQUIA", "INCORPORADO", "UND_GESTORA", "DATACAD",
                    "OPERADOR", "RESPONSAVEL", "CPF", "ORDENADOR"});
    for (const Orgao& o : m.orgaos) {
        // The health fund and the pension institute order their own
        // expense; the other bodies' officers sign under the unit's manager.
        const bool ordenador = o.ug == u"301001" || o.ug == u"401001";
        orgao.gravar({o.codigo, o.descr, o.poder, o.grupo, o.autarquia ? "S" : "N", o.incorporado ? "S" : "N", o.ug,
                      cadastro, m.operador, QStringLiteral("SECRETARIO DE ") + o.descr.left(36), gerarCpf(cpfs),
                      ordenador ? "S" : "N"});
        conta(orgao);
    }

    // Classification rows the appropriations use, each once. A new year
    // already holds the federal functions, subfunctions and natures: the
    // codes it has keep their federal text, the others are added.
    auto seFalta = [&](const QString& sql, const db::Params& p, const QString& tabela) {
        const int n = banco.execute(sql, p, &t);
        r.linhasPorTabela[tabela] += n;
        r.linhas += n;
    };
    const QString kSqlFuncao = QStringLiteral(
        "insert into TBFUNCAO (CODIGO, DESCR) select cast(:codigo as char(2)), cast(:descr as varchar(52)) "
        "from RDB$DATABASE where not exists (select 1 from TBFUNCAO where CODIGO = :codigo)");
    const QString kSqlSubfuncao = QStringLiteral(
        "insert into TBSUBFUNCAO (CODIGO, DESCR) select cast(:codigo as char(3)), cast(:descr as varchar(50)) "
        "from RDB$DATABASE where not exists (select 1 from TBSUBFUNCAO where CODIGO = :codigo)");
    const QString kSqlNdesp = QStringLiteral(
        "insert into TBNDESP (CODIGO, DESCR, ACEITA) select cast(:codigo as char(10)), cast(:descr as varchar(50)), "
        "'S' from RDB$DATABASE where not exists (select 1 from TBNDESP where CODIGO = :codigo)");
    // A programme as its window saves one: its target public, and the
    // millennium goal the window offers a new one ("9 Outros Objetivos").
    Insercao programa(banco, t, QStringLiteral("TBPROGRAMA"), {"CODIGO", "DESCR", "PUB_ALVO", "TIPO", "OBJMILENIO"});
    Insercao acao(banco, t, QStringLiteral("TBACAO"),
                  {"CODIGO", "TIPO", "DESCR", "PRODUTO", "MEDIDA", "DESCRICAOMETA", "DATACAD", "OPERADOR"});
    QSet<QString> feitos;
    auto umaVez = [&](const QString& chave) {
        if (feitos.contains(chave))
            return false;
        feitos.insert(chave);
        return true;
    };
    for (const Acao& a : m.acoes) {
        if (umaVez(QStringLiteral("F") + a.funcao))
            seFalta(kSqlFuncao, {{"codigo", a.funcao}, {"descr", QStringLiteral("FUNCAO ") + a.funcao}},
                    QStringLiteral("TBFUNCAO"));
        if (umaVez(QStringLiteral("S") + a.subfuncao))
            seFalta(kSqlSubfuncao, {{"codigo", a.subfuncao}, {"descr", QStringLiteral("SUBFUNCAO ") + a.subfuncao}},
                    QStringLiteral("TBSUBFUNCAO"));
        if (umaVez(QStringLiteral("P") + a.programa)) {
            programa.gravar(
                {a.programa, QStringLiteral("PROGRAMA ") + a.programa, QStringLiteral("POPULACAO DO MUNICIPIO"), 1, 9});
            conta(programa);
        }
        if (umaVez(QStringLiteral("A") + a.acao)) {
            const QString tipo = tipoAcao(a.acao);
            acao.gravar({a.acao, tipo, a.descr, tipo == u"P" ? "1" : "2",
                         tipo == u"P" ? QStringLiteral("UNIDADE") : QStringLiteral("PERCENTUAL"),
                         QStringLiteral("META FISICA DE ") + a.descr, cadastro, m.operador});
            conta(acao);
        }
    }
    for (const Natureza& n : m.naturezas)
        seFalta(kSqlNdesp, {{"codigo", n.codigo}, {"descr", n.descr.left(50)}}, QStringLiteral("TBNDESP"));

    // Sources the model lacks (the reference rows hold only some codes).
    for (const FonteFixa& f : kFontes) {
        const int n = banco.execute(
            QStringLiteral("insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) select cast(:codigo as char(3)), "
                           "cast(:descr as char(100)), 'S', 2 from RDB$DATABASE "
                           "where not exists (select 1 from TBFONTE where CODIGO = :codigo and VERSAO = 2)"),
            {{"codigo", QString::fromLatin1(f.codigo)}, {"descr", QString::fromLatin1(f.descr)}}, &t);
        r.linhasPorTabela[QStringLiteral("TBFONTE")] += n;
        r.linhas += n;
    }

    for (const Receita& rc : m.receitas)
        cadastrarReceita(banco, t, m.ano, rc.codigo, rc.stn, rc.descr, r);

    gravarContas(m, banco, t, r);

    // The worker categories and occupations the providers name, as the
    // creditor form picks them from these lists.
    const QString kSqlCategoria = QStringLiteral(
        "insert into TBCATEGORIA_TRAB (CODIGO, DESCRICAO) select cast(:codigo as varchar(2)), "
        "cast(:descr as varchar(150)) from RDB$DATABASE where not exists (select 1 from TBCATEGORIA_TRAB where "
        "CODIGO = :codigo)");
    seFalta(kSqlCategoria,
            {{"codigo", QString::fromLatin1(kCategoriaPrestador)},
             {"descr", QStringLiteral("CONTRIBUINTE INDIVIDUAL - TRABALHADOR AUTONOMO OU A ESTE EQUIPARADO")}},
            QStringLiteral("TBCATEGORIA_TRAB"));
    for (const CboFixo& c : kCbos)
        seFalta(QStringLiteral("insert into TBCBOSEFIP (CODIGO, DESCRICAO) select cast(:codigo as varchar(5)), "
                               "cast(:descr as varchar(200)) from RDB$DATABASE where not exists (select 1 from "
                               "TBCBOSEFIP where CODIGO = :codigo)"),
                {{"codigo", QString::fromLatin1(c.codigo)}, {"descr", QString::fromLatin1(c.descr)}},
                QStringLiteral("TBCBOSEFIP"));

    Insercao fornec(banco, t, QStringLiteral("TBFORNEC"),
                    {"CODIGO", "NOME", "CIDADE", "UF", "TIPOCREDOR", "MMAA", "DATACAD", "CPFCNPJ", "OPERADOR",
                     "PISPASEP", "CATEGORIA", "CBO"});
    int codigo = 1;
    auto ouNulo = [](const QString& v) { return v.isEmpty() ? db::Value() : db::Value(v); };
    std::vector<const Credor*> registrados;
    for (const Credor& c : m.credores)
        registrados.push_back(&c);
    for (const auto& [ug, c] : m.credorDaUg)
        if (c.doc != m.cnpjEntidade)
            registrados.push_back(&c);
    for (const Credor* c : {&m.pagadores.uniao, &m.pagadores.estado, &m.pagadores.banco, &m.pagadores.inss})
        registrados.push_back(c);
    for (const Credor* c : registrados) {
        fornec.gravar({codigo++, c->nome, QStringLiteral("SAO BENTO DO ORIENTE"), "PB", c->pj ? "2" : "1", inicio,
                       cadastro, c->doc, m.operador, ouNulo(c->pis), ouNulo(c->categoria), ouNulo(c->cbo)});
        conta(fornec);
    }

    // The kind of service the commitments name ("Tipo de Serviço*"): a new
    // year has none, and the commitment's save refuses one not registered.
    Insercao servico(banco, t, QStringLiteral("TBTPSERVICODESP"), {"CODIGO", "DESCRICAO", "DATACAD", "OPERADOR"});
    servico.gravar({kTipoServicoGerado, QStringLiteral("SERVICOS E FORNECIMENTOS EM GERAL"), cadastro, m.operador});
    conta(servico);

    // The budget law (its value, the budget, is set once the budget is
    // written), the LDO and the multi-year plan that precede it: the law
    // window writes 0,00 in the value and the percentage a law of their
    // kinds has no box for.
    Insercao leis(banco, t, QStringLiteral("TBLEIS"),
                  {"NUMERO", "DATA", "TIPO", "DESCRICAO", "DATACAD", "VALOR", "PERCENTUAL", "OPERADOR", "DECRETO"});
    leis.gravar({leiOrcamentaria(m.ano), QDate(m.ano - 1, 12, 15), kTipoLeiLoa,
                 QStringLiteral("LEI ORCAMENTARIA ANUAL DO EXERCICIO DE %1").arg(m.ano), cadastro, Currency(),
                 Currency::fromUnits(30), m.operador, "N"});
    conta(leis);
    leis.gravar({QStringLiteral("0060%1").arg(m.ano - 1), QDate(m.ano - 1, 7, 10), kTipoLeiLdo,
                 QStringLiteral("LEI DE DIRETRIZES ORCAMENTARIAS PARA %1").arg(m.ano), cadastro, Currency(), Currency(),
                 m.operador, "N"});
    conta(leis);
    const int inicioPpa = m.ano - ((m.ano - 2018) % 4 + 4) % 4;
    leis.gravar({QStringLiteral("0080%1").arg(inicioPpa - 1), QDate(inicioPpa - 1, 11, 20), kTipoLeiPpa,
                 QStringLiteral("PLANO PLURIANUAL %1-%2").arg(inicioPpa).arg(inicioPpa + 3), cadastro, Currency(),
                 Currency(), m.operador, "N"});
    conta(leis);

    gravarPatrimonio(m, banco, t, r);
}

} // namespace tavrin::gerador
